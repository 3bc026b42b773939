#include "voz/Sintetizador.h"

#include <QCoreApplication>
#include <QLibrary>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace {

// Pieces of this many milliseconds: the first sound reaches the output soon after the text arrives.
constexpr int MilissegundosPorPedaco = 50;

#ifdef _WIN32
QString NomeBiblioteca()
{
    return QStringLiteral("libespeak-ng");
}

// The voice data travels beside the program.
QByteArray PastaDados()
{
    return QCoreApplication::applicationDirPath().toLocal8Bit();
}
#else
QString NomeBiblioteca()
{
    return QStringLiteral("espeak-ng");
}

// The library knows where its package put the voice data.
QByteArray PastaDados()
{
    return {};
}
#endif

int RetornoSintese(short* amostras, int quantidade, espeak_EVENT* eventos)
{
    if (!amostras || quantidade == 0 || !eventos)
        return 0;
    const auto* receptor = static_cast<const Sintetizador::Receptor*>(eventos->user_data);
    return (*receptor)(amostras, quantidade) ? 0 : 1;
}

struct Motor {
    QLibrary Biblioteca { NomeBiblioteca(), 1 };
    decltype(&espeak_Synth) Sintetizar = nullptr;
    int TaxaAmostras = 0;
    std::mutex Vez;

    Motor()
    {
        if (!Biblioteca.load())
            return;
        const auto inicializar
            = reinterpret_cast<decltype(&espeak_Initialize)>(Biblioteca.resolve("espeak_Initialize"));
        const auto definirRetorno = reinterpret_cast<decltype(&espeak_SetSynthCallback)>(
            Biblioteca.resolve("espeak_SetSynthCallback"));
        const auto definirVoz
            = reinterpret_cast<decltype(&espeak_SetVoiceByName)>(Biblioteca.resolve("espeak_SetVoiceByName"));
        Sintetizar = reinterpret_cast<decltype(Sintetizar)>(Biblioteca.resolve("espeak_Synth"));
        if (!inicializar || !definirRetorno || !definirVoz || !Sintetizar)
            return;
        const QByteArray pasta = PastaDados();
        const int taxa = inicializar(AUDIO_OUTPUT_SYNCHRONOUS, MilissegundosPorPedaco,
            pasta.isEmpty() ? nullptr : pasta.constData(), 0);
        if (taxa <= 0)
            return;
        definirRetorno(RetornoSintese);
        if (definirVoz("pt-br") == EE_OK)
            TaxaAmostras = taxa;
    }
};

Motor& MotorUnico()
{
    static Motor motor;
    return motor;
}

} // namespace

Sintetizador::Sintetizador()
    : m_TaxaAmostras(MotorUnico().TaxaAmostras)
{ }

bool Sintetizador::Sintetizar(const QString& texto, const Receptor& receptor)
{
    if (!Pronto())
        return false;
    Motor& motor = MotorUnico();
    std::lock_guard vez(motor.Vez);
    const QByteArray utf8 = texto.toUtf8();
    bool inteiro = true;
    const Receptor contador = [&](const qint16* amostras, int quantidade) {
        inteiro = receptor(amostras, quantidade);
        return inteiro;
    };
    const espeak_ERROR erro = motor.Sintetizar(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
        espeakCHARS_UTF8, nullptr, const_cast<Receptor*>(&contador));
    return erro == EE_OK && inteiro;
}
