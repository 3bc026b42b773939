#include "voz/SaidaQt.h"

#include <QMediaDevices>

namespace {

QAudioFormat Formato()
{
    QAudioFormat formato;
    formato.setSampleRate(SaidaAudio::TaxaAmostras);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    return formato;
}

constexpr int IntervaloAlimentacaoMs = 20;
// A second of sound: synthesis hands its pieces over faster than they play.
constexpr int BytesBuffer = SaidaAudio::TaxaAmostras * 2;

} // namespace

std::unique_ptr<SaidaAudio> CriarSaidaPadrao()
{
    return SaidaQt::Criar();
}

std::unique_ptr<SaidaAudio> SaidaQt::Criar()
{
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
    if (dispositivo.isNull() || !dispositivo.isFormatSupported(Formato()))
        return nullptr;
    return std::make_unique<SaidaQt>(dispositivo);
}

SaidaQt::SaidaQt(const QAudioDevice& dispositivo)
    : m_Saida(dispositivo, Formato())
{
    m_Alimentador.setInterval(IntervaloAlimentacaoMs);
    QObject::connect(&m_Alimentador, &QTimer::timeout, [this] { Alimentar(); });
}

void SaidaQt::Tocar(const QByteArray& amostras)
{
    m_Pendentes += amostras;
    if (!m_Entrada || m_Saida.state() == QAudio::StoppedState) {
        // Asked again on every start: Qt keeps the size the server granted the last stream, and PulseAudio
        // grants a little less than asked each time, until the buffer is shorter than the feed interval.
        m_Saida.setBufferSize(BytesBuffer);
        m_Entrada = m_Saida.start();
    }
    Alimentar();
}

void SaidaQt::Interromper()
{
    m_Pendentes.clear();
    m_Alimentador.stop();
    m_Saida.stop();
    m_Entrada = nullptr;
}

void SaidaQt::Alimentar()
{
    // A device that failed to start stays silent; what waits is dropped.
    if (!m_Entrada || m_Saida.error() != QAudio::NoError) {
        m_Pendentes.clear();
        m_Alimentador.stop();
        return;
    }
    const qint64 cabe = qMin<qint64>(m_Saida.bytesFree(), m_Pendentes.size());
    const qint64 escritos = cabe > 0 ? m_Entrada->write(m_Pendentes.constData(), cabe) : 0;
    if (escritos > 0)
        m_Pendentes.remove(0, escritos);
    if (m_Pendentes.isEmpty())
        m_Alimentador.stop();
    else if (!m_Alimentador.isActive())
        m_Alimentador.start();
}
