#pragma once

#include <chrono>
#include <functional>
#include <string>

// The Windows kiosk supervisor's rules, apart from the system calls: when a station is ended for not
// answering, and what the log says of each restart. The same limits as the Linux unit's.

struct LimitesVigia {
    // A station that never shows its waiting screen (a fatal box at start) is ended after this long.
    std::chrono::milliseconds Pronta { 120000 };
    // A ready station that sends no ping for this long (its window processes no messages) is ended.
    std::chrono::milliseconds Pulso { 60000 };
    // Between a station's end and the next start.
    std::chrono::milliseconds Pausa { 2000 };
};

// Seconds from the environment, for tests: VITRIX_QUIOSQUE_PRONTA, VITRIX_QUIOSQUE_VIGIA and
// VITRIX_QUIOSQUE_PAUSA; an absent or unreadable value keeps the default.
LimitesVigia LimitesDoAmbiente(const std::function<std::string(const char*)>& variavel);

enum class Veredito { Aguardar, NuncaPronta, SemResposta };

// desdeSinal: since the readiness or the last ping; it counts only once the station is ready.
Veredito JulgarEstacao(bool pronta, std::chrono::milliseconds desdeInicio,
    std::chrono::milliseconds desdeSinal, const LimitesVigia& limites);

// The log line of a restart: why the station went (its exit code, or the verdict that ended it).
std::string TextoReinicio(Veredito veredito, unsigned long codigoSaida, const LimitesVigia& limites);
