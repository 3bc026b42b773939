#include "voz/SaidaAudio.h"

#include <QByteArray>
#include <list>
// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

namespace {

WAVEFORMATEX Formato()
{
    WAVEFORMATEX formato {};
    formato.wFormatTag = WAVE_FORMAT_PCM;
    formato.nChannels = 1;
    formato.nSamplesPerSec = SaidaAudio::TaxaAmostras;
    formato.wBitsPerSample = 16;
    formato.nBlockAlign = formato.nChannels * formato.wBitsPerSample / 8;
    formato.nAvgBytesPerSec = formato.nSamplesPerSec * formato.nBlockAlign;
    return formato;
}

// The default wave device through winmm's waveOut. Each piece of samples is queued as a buffer of its own;
// the device plays them in order and marks each done, and done ones are given back on the next call, so
// no callback thread of winmm's ever touches this object.
class SaidaPadrao : public SaidaAudio {
public:
    // Null when the machine has no wave device for 16-bit mono at TaxaAmostras.
    static std::unique_ptr<SaidaAudio> Criar();

    explicit SaidaPadrao(HWAVEOUT dispositivo);
    ~SaidaPadrao() override;
    SaidaPadrao(const SaidaPadrao&) = delete;
    SaidaPadrao& operator=(const SaidaPadrao&) = delete;

    void Tocar(const QByteArray& amostras) override;
    void Interromper() override;

private:
    struct Bloco {
        QByteArray Amostras;
        WAVEHDR Cabecalho {};
    };

    // Gives back the buffers the device has finished with.
    void Recolher();

    HWAVEOUT m_Dispositivo;
    // A list: the device holds each header's address until it is done.
    std::list<Bloco> m_Blocos;
};

} // namespace

std::unique_ptr<SaidaAudio> CriarSaidaPadrao()
{
    return SaidaPadrao::Criar();
}

std::unique_ptr<SaidaAudio> SaidaPadrao::Criar()
{
    const WAVEFORMATEX formato = Formato();
    HWAVEOUT dispositivo = nullptr;
    if (waveOutOpen(&dispositivo, WAVE_MAPPER, &formato, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return nullptr;
    return std::make_unique<SaidaPadrao>(dispositivo);
}

SaidaPadrao::SaidaPadrao(HWAVEOUT dispositivo)
    : m_Dispositivo(dispositivo)
{ }

SaidaPadrao::~SaidaPadrao()
{
    Interromper();
    waveOutClose(m_Dispositivo);
}

void SaidaPadrao::Tocar(const QByteArray& amostras)
{
    Recolher();
    if (amostras.isEmpty())
        return;
    Bloco& bloco = m_Blocos.emplace_back();
    bloco.Amostras = amostras;
    bloco.Cabecalho.lpData = bloco.Amostras.data();
    bloco.Cabecalho.dwBufferLength = DWORD(bloco.Amostras.size());
    // A buffer the device refused is dropped: sound is a help, never an error.
    if (waveOutPrepareHeader(m_Dispositivo, &bloco.Cabecalho, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        m_Blocos.pop_back();
        return;
    }
    if (waveOutWrite(m_Dispositivo, &bloco.Cabecalho, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(m_Dispositivo, &bloco.Cabecalho, sizeof(WAVEHDR));
        m_Blocos.pop_back();
    }
}

void SaidaPadrao::Interromper()
{
    Recolher();
    // Nothing playing: a reset of an idle device is not free (under Wine it even replays a few stale
    // samples), and every scan asks for one.
    if (m_Blocos.empty())
        return;
    // Every queued buffer is marked done at once, the one playing too.
    waveOutReset(m_Dispositivo);
    Recolher();
}

void SaidaPadrao::Recolher()
{
    // Played in order, so the done ones are at the front.
    while (!m_Blocos.empty() && (m_Blocos.front().Cabecalho.dwFlags & WHDR_DONE)) {
        waveOutUnprepareHeader(m_Dispositivo, &m_Blocos.front().Cabecalho, sizeof(WAVEHDR));
        m_Blocos.pop_front();
    }
}
