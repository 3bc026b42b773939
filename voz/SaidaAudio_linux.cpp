#include "voz/SaidaAudio.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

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

// The default audio device, through Qt Multimedia (on PulseAudio's client). Samples that do not fit in the
// device's buffer wait here and are fed as it drains.
class SaidaPadrao : public SaidaAudio {
public:
    // Null when the machine has no audio output.
    static std::unique_ptr<SaidaAudio> Criar();

    explicit SaidaPadrao(const QAudioDevice& dispositivo);
    void Tocar(const QByteArray& amostras) override;
    void Interromper() override;

private:
    void Alimentar();

    QAudioSink m_Saida;
    QIODevice* m_Entrada = nullptr;
    QByteArray m_Pendentes;
    QTimer m_Alimentador;
};

} // namespace

std::unique_ptr<SaidaAudio> CriarSaidaPadrao()
{
    return SaidaPadrao::Criar();
}

std::unique_ptr<SaidaAudio> SaidaPadrao::Criar()
{
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
    if (dispositivo.isNull() || !dispositivo.isFormatSupported(Formato()))
        return nullptr;
    return std::make_unique<SaidaPadrao>(dispositivo);
}

SaidaPadrao::SaidaPadrao(const QAudioDevice& dispositivo)
    : m_Saida(dispositivo, Formato())
{
    m_Alimentador.setInterval(IntervaloAlimentacaoMs);
    QObject::connect(&m_Alimentador, &QTimer::timeout, [this] { Alimentar(); });
}

void SaidaPadrao::Tocar(const QByteArray& amostras)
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

void SaidaPadrao::Interromper()
{
    m_Pendentes.clear();
    m_Alimentador.stop();
    m_Saida.stop();
    m_Entrada = nullptr;
}

void SaidaPadrao::Alimentar()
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
