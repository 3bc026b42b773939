// Any bytes as the file and any section, key and value: the write is refused with its error and the
// file is untouched, or only the key's line changes (or one or two lines are added) and the value
// reads back.
// Input: section, zero byte, key, zero byte, value (all UTF-8), zero byte, the file's bytes.
#include "comum/Erro.h"
#include "config/ArquivoIni.h"
#include "tests/fuzz/EntradaFuzz.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

void Gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        std::abort();
    arquivo.write(bytes);
}

QByteArray Ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<unreadable>");
}

// The file as units of text: bytes, or UTF-16 code units after the byte-order mark (an odd last byte
// as a unit of its own, outside the range of code units).
QList<quint32> Unidades(const QByteArray& bytes)
{
    QList<quint32> unidades;
    if (bytes.startsWith("\xFF\xFE")) {
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            unidades.append(quint8(bytes[i]) | (quint32(quint8(bytes[i + 1])) << 8));
        if (bytes.size() % 2 == 1)
            unidades.append(0x10000u + quint8(bytes.back()));
        return unidades;
    }
    for (const char byte : bytes)
        unidades.append(quint8(byte));
    return unidades;
}

qsizetype QuebrasDeLinha(const QList<quint32>& unidades, qsizetype inicio, qsizetype fim)
{
    qsizetype quebras = 0;
    for (qsizetype i = inicio; i < fim; ++i)
        quebras += unidades[i] == '\n' ? 1 : 0;
    return quebras;
}

// What changed lies within one line of the old file, and at most three line ends were added (one to
// end the old last line, a section header, the key).
bool SoUmaLinhaMudou(const QByteArray& antes, const QByteArray& depois)
{
    if (!antes.isEmpty() && antes.startsWith("\xFF\xFE") != depois.startsWith("\xFF\xFE"))
        return false;
    const QList<quint32> a = Unidades(antes);
    const QList<quint32> d = Unidades(depois);
    qsizetype prefixo = 0;
    while (prefixo < a.size() && prefixo < d.size() && a[prefixo] == d[prefixo])
        ++prefixo;
    qsizetype sufixo = 0;
    while (sufixo < a.size() - prefixo && sufixo < d.size() - prefixo
        && a[a.size() - 1 - sufixo] == d[d.size() - 1 - sufixo])
        ++sufixo;
    return QuebrasDeLinha(a, prefixo, a.size() - sufixo) == 0
        && QuebrasDeLinha(d, prefixo, d.size() - sufixo) <= 3;
}

// The value as the reader gives it back: blanks dropped (spaces and tabs, and a trailing Ctrl-Z too),
// then one pair of enclosing quotes, then cut at 2047 characters.
QString ComoLido(const QString& valor)
{
    qsizetype inicio = 0;
    qsizetype fim = valor.size();
    const auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (inicio < fim && branco(valor[inicio]))
        ++inicio;
    while (fim > inicio && (branco(valor[fim - 1]) || valor[fim - 1] == QChar(26)))
        --fim;
    QString lido = valor.mid(inicio, fim - inicio);
    if (lido.size() > 1 && lido.front() == lido.back()
        && (lido.front() == QLatin1Char('"') || lido.front() == QLatin1Char('\'')))
        lido = lido.mid(1, lido.size() - 2);
    return lido.left(2047);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    QTemporaryDir& pasta = PastaDoFuzz();
    const QList<QByteArray> partes = Partes(BytesDaEntrada(dados, tamanho), 4);
    const QString secao = QString::fromUtf8(partes[0]);
    const QString chave = QString::fromUtf8(partes[1]);
    const QString valor = QString::fromUtf8(partes[2]);
    const QByteArray& antes = partes[3];
    const QString caminho = pasta.filePath(QStringLiteral("velmor.ini"));
    Gravar(caminho, antes);

    try {
        ArquivoIni(caminho).EscreverTexto(secao, chave, valor);
    } catch (const ErroAplicacao& erro) {
        FUZZ_EXIGIR(erro.Mensagem() == QStringLiteral("Unable to write to ") + caminho);
        FUZZ_EXIGIR(Ler(caminho) == antes);
        return 0;
    }
    const QByteArray depois = Ler(caminho);
    FUZZ_EXIGIR(SoUmaLinhaMudou(antes, depois));
    const QString lido = ArquivoIni(caminho).LerTexto(secao, chave, QStringLiteral("<ausente>"));
    FUZZ_EXIGIR(lido == ComoLido(valor));
    return 0;
}
