#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// What the kiosk session's supervisor needs to know of the processes beneath it, apart from the system
// calls, so that it is tested on plain data.

struct ProcessoLido {
    pid_t Pid = 0;
    pid_t Pai = 0;
    std::string Nome;
    char Estado = '?';
};

// One /proc/<pid>/stat line: "pid (name) state ppid ...". The name may hold spaces and parentheses, so it
// ends at the last ')'. False for a line that does not read so.
bool LerLinhaStat(const std::string& linha, ProcessoLido& processo);

// Every process of the machine that /proc shows now.
std::vector<ProcessoLido> LerProcessos();

// The live descendants of raiz in the list, at any depth. Left out: processes already ended (zombies, which
// only wait to be reaped) and systemd's PAM helper "(sd-pam)", which closes the login session once the
// supervisor has ended and must outlive it.
std::vector<pid_t> ProcessosDaSessao(pid_t raiz, const std::vector<ProcessoLido>& processos);

// What of a notification from inside the session goes on to the service manager: readiness, watchdog
// pings and status text, one a line. Anything else (MAINPID=, FDSTORE=, ...) would let a process of the
// session speak for the unit in ways the unit does not mean, so it stays here. Empty when nothing passes.
std::string AvisoRepassado(const std::string& aviso);
