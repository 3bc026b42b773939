#include "voz/SaidaWaveOut.h"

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

} // namespace

std::unique_ptr<SaidaAudio> CriarSaidaPadrao()
{
    return SaidaWaveOut::Criar();
}

std::unique_ptr<SaidaAudio> SaidaWaveOut::Criar()
{
    const WAVEFORMATEX formato = Formato();
    HWAVEOUT dispositivo = nullptr;
    if (waveOutOpen(&dispositivo, WAVE_MAPPER, &formato, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return nullptr;
    return std::make_unique<SaidaWaveOut>(dispositivo);
}

SaidaWaveOut::SaidaWaveOut(HWAVEOUT dispositivo)
    : m_Dispositivo(dispositivo)
{ }

SaidaWaveOut::~SaidaWaveOut()
{
    Interromper();
    waveOutClose(m_Dispositivo);
}

void SaidaWaveOut::Tocar(const QByteArray& amostras)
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

void SaidaWaveOut::Interromper()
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

void SaidaWaveOut::Recolher()
{
    // Played in order, so the done ones are at the front.
    while (!m_Blocos.empty() && (m_Blocos.front().Cabecalho.dwFlags & WHDR_DONE)) {
        waveOutUnprepareHeader(m_Dispositivo, &m_Blocos.front().Cabecalho, sizeof(WAVEHDR));
        m_Blocos.pop_front();
    }
}
