// A small client of QEMU's machine protocol (QMP) for the end-to-end tests on a booted PC: screenshots,
// keys as a keyboard sends them (a scanner is a keyboard), and the machine's end.
// Usage: vitrix_qmp <socket> tela <file.png>
//        vitrix_qmp <socket> digitar <text> [ms down] [ms between]
//        vitrix_qmp <socket> tecla <qcode> [ms held]
//        vitrix_qmp <socket> combinacao <qcode>...
//        vitrix_qmp <socket> desligar | sair | estado
// VITRIX_QMP_TECLADO=br types for a Brazilian ABNT2 layout in the guest. Errors go to stderr with exit
// code 1. Every wait has a time-out, so a QEMU that hangs fails the call.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kEsperaMs = 20000;

class ErroQmp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ClienteQmp {
public:
    explicit ClienteQmp(const QString& caminho)
    {
        // QEMU may still be creating its socket just after it starts: try again for a while.
        QDeadlineTimer prazo(kEsperaMs);
        for (;;) {
            m_socket.connectToServer(caminho);
            if (m_socket.waitForConnected(1000))
                break;
            if (prazo.hasExpired())
                throw ErroQmp("cannot connect to " + caminho.toStdString() + ": "
                    + m_socket.errorString().toStdString());
            m_socket.abort();
            QThread::msleep(100);
        }
        const QJsonObject saudacao = lerObjeto();
        if (!saudacao.contains(QLatin1String("QMP")))
            throw ErroQmp("no QMP greeting on " + caminho.toStdString());
        executar(QStringLiteral("qmp_capabilities"));
    }

    // Sends one command and waits for its own reply (matched by id), skipping asynchronous events.
    QJsonValue executar(const QString& comando, const QJsonObject& argumentos = {})
    {
        const QString id = QString::number(++m_proximoId);
        QJsonObject pedido { { QStringLiteral("execute"), comando }, { QStringLiteral("id"), id } };
        if (!argumentos.isEmpty())
            pedido.insert(QStringLiteral("arguments"), argumentos);
        m_socket.write(QJsonDocument(pedido).toJson(QJsonDocument::Compact) + "\r\n");
        if (!m_socket.waitForBytesWritten(kEsperaMs) && m_socket.bytesToWrite() > 0)
            throw ErroQmp("cannot send " + comando.toStdString());
        for (;;) {
            const QJsonObject resposta = lerObjeto();
            if (resposta.contains(QLatin1String("event")))
                continue;
            if (resposta.value(QLatin1String("id")).toString() != id)
                continue;
            if (resposta.contains(QLatin1String("error"))) {
                const QJsonObject erro = resposta.value(QLatin1String("error")).toObject();
                throw ErroQmp(comando.toStdString() + ": "
                    + erro.value(QLatin1String("desc")).toString().toStdString());
            }
            return resposta.value(QLatin1String("return"));
        }
    }

    // For a command after which QEMU may close the socket before or instead of answering (quit).
    void executarSemResposta(const QString& comando)
    {
        try {
            executar(comando);
        } catch (const ErroQmp&) {
            if (m_socket.state() == QLocalSocket::ConnectedState)
                throw;
        }
    }

private:
    QJsonObject lerObjeto()
    {
        QDeadlineTimer prazo(kEsperaMs);
        while (!m_socket.canReadLine()) {
            if (m_socket.state() != QLocalSocket::ConnectedState && m_socket.bytesAvailable() == 0)
                throw ErroQmp("QEMU closed the QMP socket");
            if (prazo.hasExpired())
                throw ErroQmp("no answer from QEMU within 20 s");
            m_socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, prazo.remainingTime())));
        }
        QJsonParseError erro {};
        const QJsonDocument documento = QJsonDocument::fromJson(m_socket.readLine().trimmed(), &erro);
        if (erro.error != QJsonParseError::NoError || !documento.isObject())
            throw ErroQmp(
                "QEMU sent something that is not a JSON object: " + erro.errorString().toStdString());
        return documento.object();
    }

    QLocalSocket m_socket;
    int m_proximoId = 0;
};

QJsonObject eventoTecla(const QString& qcode, bool baixa)
{
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("key") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("down"), baixa },
                { QStringLiteral("key"),
                    QJsonObject { { QStringLiteral("type"), QStringLiteral("qcode") },
                        { QStringLiteral("data"), qcode } } } } } };
}

void enviarTeclas(ClienteQmp& qmp, const QStringList& qcodes, bool baixa)
{
    QJsonArray eventos;
    for (const QString& qcode : qcodes)
        eventos.append(eventoTecla(qcode, baixa));
    qmp.executar(QStringLiteral("input-send-event"), { { QStringLiteral("events"), eventos } });
}

struct Tecla {
    QString qcode;
    bool shift = false;
};

// The key of a character on the guest's layout: US, or Brazilian ABNT2 (VITRIX_QMP_TECLADO=br), whose
// slash has a key of its own beside the right Shift. Letters and digits sit alike on both.
std::optional<Tecla> teclaDe(QChar c, bool abnt2)
{
    const char16_t u = c.unicode();
    if (abnt2) {
        switch (u) {
        case u'/':
            return Tecla { QStringLiteral("ro"), false };
        case u';':
            return Tecla { QStringLiteral("slash"), false };
        case u':':
            return Tecla { QStringLiteral("slash"), true };
        default:
            break;
        }
    }
    if (u >= u'0' && u <= u'9')
        return Tecla { QString(c), false };
    if (u >= u'a' && u <= u'z')
        return Tecla { QString(c), false };
    if (u >= u'A' && u <= u'Z')
        return Tecla { QString(c.toLower()), true };
    switch (u) {
    case u'\n':
        return Tecla { QStringLiteral("ret"), false };
    case u' ':
        return Tecla { QStringLiteral("spc"), false };
    case u'.':
        return Tecla { QStringLiteral("dot"), false };
    case u',':
        return Tecla { QStringLiteral("comma"), false };
    case u'-':
        return Tecla { QStringLiteral("minus"), false };
    case u'_':
        return Tecla { QStringLiteral("minus"), true };
    case u'=':
        return Tecla { QStringLiteral("equal"), false };
    case u'/':
        return Tecla { QStringLiteral("slash"), false };
    case u';':
        return Tecla { QStringLiteral("semicolon"), false };
    case u':':
        return Tecla { QStringLiteral("semicolon"), true };
    default:
        return std::nullopt;
    }
}

int inteiro(const QStringList& args, int indice, int padrao)
{
    if (args.size() <= indice)
        return padrao;
    bool ok = false;
    const int valor = args.at(indice).toInt(&ok);
    if (!ok || valor < 0)
        throw ErroQmp("not a number of milliseconds: " + args.at(indice).toStdString());
    return valor;
}

void uso()
{
    std::fputs("usage: vitrix_qmp <socket> tela <file.png>\n"
               "       vitrix_qmp <socket> digitar <text> [ms down] [ms between]   (\\n is Enter)\n"
               "       vitrix_qmp <socket> tecla <qcode> [ms held]\n"
               "       vitrix_qmp <socket> combinacao <qcode>...\n"
               "       vitrix_qmp <socket> desligar | sair | estado\n",
        stderr);
}

int rodar(const QStringList& args)
{
    if (args.size() < 2) {
        uso();
        return 1;
    }
    const QString& comando = args.at(1);
    // Checked before connecting, so that a wrong call never sends half a text.
    QList<Tecla> texto;
    if (comando == QLatin1String("digitar")) {
        if (args.size() < 3)
            throw ErroQmp("digitar needs a text");
        const QString bruto = QString(args.at(2)).replace(QLatin1String("\\n"), QLatin1String("\n"));
        const bool abnt2 = qEnvironmentVariable("VITRIX_QMP_TECLADO") == QLatin1String("br");
        for (const QChar c : bruto) {
            const auto tecla = teclaDe(c, abnt2);
            if (!tecla)
                throw ErroQmp("no key for the character '" + QString(c).toStdString() + "'");
            texto.append(*tecla);
        }
    } else if (comando != QLatin1String("tela") && comando != QLatin1String("tecla")
        && comando != QLatin1String("combinacao") && comando != QLatin1String("desligar")
        && comando != QLatin1String("sair") && comando != QLatin1String("estado")) {
        uso();
        return 1;
    }

    ClienteQmp qmp(args.at(0));
    if (comando == QLatin1String("tela")) {
        if (args.size() < 3)
            throw ErroQmp("tela needs a file");
        // QEMU writes the file itself, relative to its own working folder: give it an absolute path.
        const QString arquivo = QFileInfo(args.at(2)).absoluteFilePath();
        qmp.executar(QStringLiteral("screendump"),
            { { QStringLiteral("filename"), arquivo }, { QStringLiteral("format"), QStringLiteral("png") } });
        if (QFileInfo(arquivo).size() == 0)
            throw ErroQmp("screendump wrote nothing to " + arquivo.toStdString());
    } else if (comando == QLatin1String("digitar")) {
        const int baixa = inteiro(args, 3, 5);
        const int entre = inteiro(args, 4, 5);
        for (const Tecla& tecla : std::as_const(texto)) {
            if (tecla.shift)
                enviarTeclas(qmp, { QStringLiteral("shift") }, true);
            enviarTeclas(qmp, { tecla.qcode }, true);
            QThread::msleep(baixa);
            enviarTeclas(qmp, { tecla.qcode }, false);
            if (tecla.shift)
                enviarTeclas(qmp, { QStringLiteral("shift") }, false);
            QThread::msleep(entre);
        }
    } else if (comando == QLatin1String("tecla")) {
        if (args.size() < 3)
            throw ErroQmp("tecla needs a qcode");
        enviarTeclas(qmp, { args.at(2) }, true);
        QThread::msleep(inteiro(args, 3, 50));
        enviarTeclas(qmp, { args.at(2) }, false);
    } else if (comando == QLatin1String("combinacao")) {
        const QStringList teclas = args.mid(2);
        if (teclas.isEmpty())
            throw ErroQmp("combinacao needs keys");
        // Pressed in order and released in reverse, as fingers do; one event at a time, so that the
        // guest sees the modifier down before the key.
        for (const QString& tecla : teclas) {
            enviarTeclas(qmp, { tecla }, true);
            QThread::msleep(30);
        }
        for (auto i = teclas.size(); i-- > 0;) {
            enviarTeclas(qmp, { teclas.at(i) }, false);
            QThread::msleep(10);
        }
    } else if (comando == QLatin1String("desligar")) {
        qmp.executar(QStringLiteral("system_powerdown"));
    } else if (comando == QLatin1String("sair")) {
        qmp.executarSemResposta(QStringLiteral("quit"));
    } else if (comando == QLatin1String("estado")) {
        const QJsonObject estado = qmp.executar(QStringLiteral("query-status")).toObject();
        std::printf("%s\n", qPrintable(estado.value(QLatin1String("status")).toString()));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return rodar(args);
    } catch (const ErroQmp& erro) {
        std::fprintf(stderr, "vitrix_qmp: %s\n", erro.what());
        return 1;
    }
}
