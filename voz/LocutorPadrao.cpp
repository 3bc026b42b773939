#include "voz/LocutorPadrao.h"

#include "voz/Sintetizador.h"
#include "voz/Tons.h"

// What runs on the worker thread; touched by no other.
class TrabalhoVoz {
public:
    TrabalhoVoz(FabricaSaida fabrica, const std::atomic<quint64>& vez)
        : m_Fabrica(std::move(fabrica))
        , m_Vez(vez)
    { }

    void Preparar()
    {
        if (!m_Sintetizador)
            m_Sintetizador = std::make_unique<Sintetizador>();
    }

    void Falar(const QString& texto, quint64 vez)
    {
        if (vez != m_Vez || !Saida())
            return;
        Preparar();
        // Another rate would need resampling; such a voice stays silent instead.
        if (m_Sintetizador->TaxaAmostras() != SaidaAudio::TaxaAmostras)
            return;
        m_Sintetizador->Sintetizar(texto, [&](const qint16* amostras, int quantidade) {
            if (vez != m_Vez)
                return false;
            m_Saida->Tocar(
                QByteArray(reinterpret_cast<const char*>(amostras), quantidade * int(sizeof(qint16))));
            return true;
        });
    }

    void Bipar(Locutor::Tom tom, quint64 vez)
    {
        if (vez == m_Vez && Saida())
            m_Saida->Tocar(AmostrasTom(tom));
    }

    void Calar()
    {
        if (m_Saida)
            m_Saida->Interromper();
    }

private:
    SaidaAudio* Saida()
    {
        if (!m_SaidaTentada) {
            m_SaidaTentada = true;
            m_Saida = m_Fabrica ? m_Fabrica() : CriarSaidaPadrao();
        }
        return m_Saida.get();
    }

    FabricaSaida m_Fabrica;
    const std::atomic<quint64>& m_Vez;
    std::unique_ptr<Sintetizador> m_Sintetizador;
    bool m_SaidaTentada = false;
    std::unique_ptr<SaidaAudio> m_Saida;
};

LocutorPadrao::LocutorPadrao(bool voz, FabricaSaida fabrica)
    : m_Trabalho(std::make_unique<TrabalhoVoz>(std::move(fabrica), m_Vez))
{
    m_Linha.setObjectName(QStringLiteral("Voz"));
    m_Contexto.moveToThread(&m_Linha);
    m_Linha.start();
    // The voice data loads while the station starts, not on the first scan.
    if (voz)
        Postar([trabalho = m_Trabalho.get()] { trabalho->Preparar(); });
}

// The output and the library are released on the thread that made them.
LocutorPadrao::~LocutorPadrao()
{
    ++m_Vez;
    QThread* aqui = QThread::currentThread();
    QMetaObject::invokeMethod(
        &m_Contexto,
        [this, aqui] {
            m_Trabalho.reset();
            // The context outlives its thread; it is given back to the thread that destroys it.
            m_Contexto.moveToThread(aqui);
        },
        Qt::BlockingQueuedConnection);
    m_Linha.quit();
    m_Linha.wait();
}

template <typename Tarefa> void LocutorPadrao::Postar(Tarefa tarefa)
{
    QMetaObject::invokeMethod(&m_Contexto, std::move(tarefa), Qt::QueuedConnection);
}

void LocutorPadrao::Falar(const QString& texto)
{
    Postar([trabalho = m_Trabalho.get(), texto, vez = m_Vez.load()] { trabalho->Falar(texto, vez); });
}

void LocutorPadrao::Bipar(Tom tom)
{
    Postar([trabalho = m_Trabalho.get(), tom, vez = m_Vez.load()] { trabalho->Bipar(tom, vez); });
}

void LocutorPadrao::Calar()
{
    ++m_Vez;
    Postar([trabalho = m_Trabalho.get()] { trabalho->Calar(); });
}
