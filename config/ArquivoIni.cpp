/*
 * Treats an INI file as a list of lines, so that an edit touches one key and leaves the rest as it
 * was. A read loads the file afresh, decodes it, locates the key and interprets its line; the
 * object keeps just the path, so changes made by others are seen at the next call. A write takes
 * the same way in, changes or inserts lines, encodes them in the encoding found and hands the
 * bytes to SalvarArquivo. Interpretar is the single parser behind searching, reading and the check
 * of names before a write, so a change to it affects all three.
 */
#include "config/ArquivoIni.h"

#include "comum/Erro.h"
#include "config/SalvarArquivo.h"
#include "config/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

namespace {

// The profile routines read a value into a buffer of 2048 characters, the last one the terminator.
constexpr qsizetype TamanhoMaximoValor = 2047;

// The byte order mark of little-endian UTF-16. Decodificar strips it and Codificar puts it back; a
// file without it is taken for Windows-1252.
const QByteArray MarcaUtf16 = QByteArrayLiteral("\xFF\xFE");

enum class Codificacao { Windows1252, Utf16 };

// Each line carries its own line end, so a file that mixes "\r\n" and "\n" is written back with
// the same mix.
struct Linha {
    QString Texto;
    QString Fim; // "\r\n", "\n", or empty for a last line without one
};

struct ConteudoIni {
    Codificacao Tipo = Codificacao::Windows1252;
    QList<Linha> Linhas;
    QByteArray Resto; // the odd last byte of a UTF-16 file, kept as it was
};

// Outra stands for blank lines, comments and a line that opens with "[" but has no "]".
enum class TipoEntrada { Outra, Secao, Chave };

struct Entrada {
    TipoEntrada Tipo = TipoEntrada::Outra;
    QString Nome;
    QString Valor;
    // Tells "chave=" (an empty value) from "chave" (no value): LerTexto returns an empty text for
    // the first and the default for the second.
    bool TemValor = false;
};

// Where a key stands; -1 when absent. FimSecao is the section's last line that is not blank.
struct Posicao {
    qsizetype Secao = -1;
    qsizetype Chave = -1;
    // Equal to Secao while only blank lines follow the header, so a new key then goes right below
    // it.
    qsizetype FimSecao = -1;
};

bool EhBranco(QChar caractere)
{
    return caractere == QLatin1Char(' ') || caractere == QLatin1Char('\t');
}

// Windows also drops a trailing Ctrl-Z, the end-of-file mark of old editors.
bool EhBrancoFinal(QChar caractere)
{
    return EhBranco(caractere) || caractere == QChar(26);
}

// Ctrl-Z is dropped at the end only, not at the start. For a text of blanks alone the second loop
// stops at once, and the result is empty.
QString SemBrancos(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && EhBranco(texto.at(inicio)))
        ++inicio;
    while (fim > inicio && EhBrancoFinal(texto.at(fim - 1)))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Splits at the first "=", so " Nome = a=b " gives the name "Nome" and the value "a=b". Quotes
// stay in the value; the readers remove them through SemAspas.
Entrada Interpretar(const QString& linha)
{
    const QString texto = SemBrancos(linha);
    Entrada entrada;
    if (texto.isEmpty() || texto.startsWith(QLatin1Char(';')))
        return entrada;
    if (texto.startsWith(QLatin1Char('['))) {
        // The name runs to the last "]", so it may hold one itself.
        const qsizetype fecha = texto.lastIndexOf(QLatin1Char(']'));
        // Without a "]" lastIndexOf gives -1 and the line stays Outra. "[a]b] x" names the section
        // "a]b", and what follows the last "]" is ignored.
        if (fecha > 0) {
            entrada.Tipo = TipoEntrada::Secao;
            entrada.Nome = SemBrancos(texto.mid(1, fecha - 1));
        }
        return entrada;
    }
    // A line without "=" still names a key, one without a value.
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    entrada.Tipo = TipoEntrada::Chave;
    // Without an "=" igual is -1, and left(-1) returns the whole text, which makes the whole line
    // the name.
    entrada.Nome = SemBrancos(texto.left(igual));
    entrada.TemValor = igual >= 0;
    if (entrada.TemValor)
        entrada.Valor = SemBrancos(texto.mid(igual + 1));
    return entrada;
}

bool MesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Removes one pair of equal quotes, no more: ""a"" becomes "a" with its inner quotes. The size
// test keeps a lone quote, which is both first and last character, from counting as a pair.
QString SemAspas(const QString& valor)
{
    const bool entreAspas = valor.size() > 1 && valor.front() == valor.back()
        && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\''));
    return entreAspas ? valor.mid(1, valor.size() - 2) : valor;
}

// Joins the bytes low one first, whatever the byte order of the machine. Units are copied without
// validation, so even an unpaired surrogate returns unchanged through ParaUtf16. The division
// leaves out an odd last byte, which Decodificar keeps in Resto.
QString DeUtf16(const QByteArray& bytes)
{
    QString texto(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const auto baixo = static_cast<unsigned char>(bytes.at(2 * i));
        const auto alto = static_cast<unsigned char>(bytes.at(2 * i + 1));
        texto[i] = QChar(static_cast<char16_t>(baixo | (alto << 8)));
    }
    return texto;
}

QByteArray ParaUtf16(const QString& texto)
{
    QByteArray bytes(texto.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t unidade = texto.at(i).unicode();
        bytes[2 * i] = static_cast<char>(unidade & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unidade >> 8);
    }
    return bytes;
}

// Joining every Texto and Fim again gives the input exactly: "a\r\nb" becomes "a" with "\r\n" and
// "b" with an empty end. A final line break adds no empty line after it, and a "\r" without "\n"
// stays inside the text.
QList<Linha> SepararLinhas(const QString& texto)
{
    QList<Linha> linhas;
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        const qsizetype quebra = texto.indexOf(QLatin1Char('\n'), inicio);
        if (quebra < 0) {
            linhas.append({ texto.mid(inicio), QString() });
            break;
        }
        // The first test keeps the look back inside this line, and away from index -1 when the
        // file starts with "\n".
        const bool comRetorno = quebra > inicio && texto.at(quebra - 1) == QLatin1Char('\r');
        const qsizetype fimTexto = comRetorno ? quebra - 1 : quebra;
        linhas.append({ texto.mid(inicio, fimTexto - inicio),
            comRetorno ? QStringLiteral("\r\n") : QStringLiteral("\n") });
        inicio = quebra + 1;
    }
    return linhas;
}

ConteudoIni Decodificar(const QByteArray& bytes)
{
    ConteudoIni conteudo;
    if (bytes.startsWith(MarcaUtf16)) {
        conteudo.Tipo = Codificacao::Utf16;
        const QByteArray texto = bytes.mid(MarcaUtf16.size());
        conteudo.Linhas = SepararLinhas(DeUtf16(texto));
        conteudo.Resto = texto.right(texto.size() % 2);
    } else {
        conteudo.Linhas = SepararLinhas(DeWindows1252(bytes));
    }
    return conteudo;
}

// UTF-16 can hold any text, so only the conversion to Windows-1252 can return false; the caller
// must then not save the bytes.
bool Codificar(const ConteudoIni& conteudo, QByteArray& bytes)
{
    QString texto;
    for (const Linha& linha : conteudo.Linhas)
        texto += linha.Texto + linha.Fim;
    if (conteudo.Tipo == Codificacao::Utf16) {
        bytes = MarcaUtf16 + ParaUtf16(texto) + conteudo.Resto;
        return true;
    }
    return ParaWindows1252(texto, bytes);
}

// A missing file and one that cannot be read both read as empty, as the profile routines do.
std::optional<QByteArray> LerBytes(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return arquivo.readAll();
}

// Only the first section of that name counts, and in it the first key of that name; later
// duplicates are not seen. For "[A]", "x=1", "", "[B]" and the key x of A it gives Secao 0, Chave
// 1 and FimSecao 1. The loop goes on after finding the key because FimSecao must still reach the
// section's end.
Posicao Localizar(const QList<Linha>& linhas, const QString& secao, const QString& chave)
{
    Posicao posicao;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Entrada entrada = Interpretar(linhas.at(i).Texto);
        if (posicao.Secao < 0) {
            if (entrada.Tipo == TipoEntrada::Secao && MesmoNome(entrada.Nome, secao))
                posicao.Secao = posicao.FimSecao = i;
            continue;
        }
        if (entrada.Tipo == TipoEntrada::Secao)
            break;
        // Comments count as content here, so a new key goes below a section's closing comments.
        if (!SemBrancos(linhas.at(i).Texto).isEmpty())
            posicao.FimSecao = i;
        if (posicao.Chave < 0 && entrada.Tipo == TipoEntrada::Chave && MesmoNome(entrada.Nome, chave))
            posicao.Chave = i;
    }
    return posicao;
}

// The first line that has an end decides for the lines to be added; a new file gets "\r\n".
QString FimDeLinhaDoArquivo(const QList<Linha>& linhas)
{
    for (const Linha& linha : linhas) {
        if (!linha.Fim.isEmpty())
            return linha.Fim;
    }
    return QStringLiteral("\r\n");
}

void InserirLinha(QList<Linha>& linhas, qsizetype indice, const QString& texto, const QString& fim)
{
    // The line before may be the file's last one, left without a line end.
    if (indice > 0 && linhas[indice - 1].Fim.isEmpty())
        linhas[indice - 1].Fim = fim;
    linhas.insert(indice, { texto, fim });
}

// Replacing rewrites the whole line, so "Nome = x" becomes "Nome=y" without the blanks, but its
// line end stays.
void GravarChave(QList<Linha>& linhas, const QString& secao, const QString& chave, const QString& valor)
{
    const QString fim = FimDeLinhaDoArquivo(linhas);
    const Posicao posicao = Localizar(linhas, secao, chave);
    const QChar igual = QLatin1Char('=');
    if (posicao.Chave >= 0) {
        // The key keeps the spelling it has in the file.
        const QString nome = Interpretar(linhas.at(posicao.Chave).Texto).Nome;
        linhas[posicao.Chave].Texto = nome + igual + valor;
    } else if (posicao.Secao >= 0) {
        // Right after the last line that is not blank, so the blank lines before the next section
        // stay between the two.
        InserirLinha(linhas, posicao.FimSecao + 1, chave + igual + valor, fim);
    } else {
        InserirLinha(linhas, linhas.size(), QLatin1Char('[') + secao + QLatin1Char(']'), fim);
        InserirLinha(linhas, linhas.size(), chave + igual + valor, fim);
    }
}

bool TemQuebraDeLinha(const QString& texto)
{
    return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
}

// A section or key that the written line would not name again (blanks at its ends, an "=" in a key,
// a key that reads as a comment or a section) could never be read back.
bool NomesVoltamComoEscritos(const QString& secao, const QString& chave)
{
    // The comparison is exact, unlike MesmoNome: the key "a=b" would be written as "a=b=" and read
    // back as "a", so it is refused.
    const Entrada cabecalho = Interpretar(QLatin1Char('[') + secao + QLatin1Char(']'));
    const Entrada linha = Interpretar(chave + QLatin1Char('='));
    return cabecalho.Tipo == TipoEntrada::Secao && cabecalho.Nome == secao && linha.Tipo == TipoEntrada::Chave
        && linha.Nome == chave;
}

// Looks at the file's mode, not at what this process may do. A missing file is not read-only, so a
// write can create it.
bool SomenteLeitura(const QString& caminho)
{
    const QFileInfo info(caminho);
    const QFile::Permissions escrita = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !(info.permissions() & escrita);
}

int AlgarismoHexadecimal(QChar digito)
{
    const char16_t c = digito.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The digits after "$", "x" or "X" give the 32 bits of the number; leading zeros count as digits.
std::optional<quint32> Hexadecimal(QStringView digitos)
{
    // Eight digits of four bits fill the 32 bits; a ninth would push the first one out.
    if (digitos.isEmpty() || digitos.size() > 8)
        return std::nullopt;
    quint32 valor = 0;
    for (const QChar digito : digitos) {
        const int algarismo = AlgarismoHexadecimal(digito);
        if (algarismo < 0)
            return std::nullopt;
        valor = (valor << 4) | static_cast<quint32>(algarismo);
    }
    return valor;
}

std::optional<quint32> Decimal(QStringView digitos, bool negativo)
{
    if (digitos.isEmpty())
        return std::nullopt;
    // The negative side reaches one further, to -2147483648. Checking after each digit keeps valor
    // below 21474836490 before it is refused, so the 64 bits cannot overflow however long the text
    // is.
    const quint64 limite = negativo ? 2147483648u : 2147483647u;
    quint64 valor = 0;
    for (const QChar digito : digitos) {
        if (digito < QLatin1Char('0') || digito > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + static_cast<quint64>(digito.unicode() - u'0');
        if (valor > limite)
            return std::nullopt;
    }
    return static_cast<quint32>(valor);
}

// "0x1F" becomes "$1F" and gives 31, and "-$10" gives -16. The prefix "0x" is recognised only at
// the very start: "-0x10" goes to Decimal, which refuses the "x". Blanks before the number are
// skipped, but one after it makes the text no number.
std::optional<qint32> Inteiro(const QString& lido)
{
    QString texto = lido;
    if (texto.size() > 2 && texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        texto.replace(0, 2, QLatin1Char('$'));
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    const bool negativo = i < texto.size() && texto.at(i) == QLatin1Char('-');
    if (i < texto.size() && (negativo || texto.at(i) == QLatin1Char('+')))
        ++i;
    const QStringView resto = QStringView(texto).mid(i);
    const bool hexadecimal = !resto.isEmpty() && QStringLiteral("$xX").contains(resto.front());
    const std::optional<quint32> absoluto
        = hexadecimal ? Hexadecimal(resto.mid(1)) : Decimal(resto, negativo);
    if (!absoluto)
        return std::nullopt;
    // Unsigned arithmetic: $FFFFFFFF is -1, and negating $80000000 wraps around to itself.
    return static_cast<qint32>(negativo ? 0u - *absoluto : *absoluto);
}

} // namespace

ArquivoIni::ArquivoIni(const QString& caminho)
    : m_Caminho(caminho)
{ }

void ArquivoIni::ExigirLeitura() const
{
    QFile arquivo(m_Caminho);
    if (!QFileInfo::exists(m_Caminho) || arquivo.open(QIODevice::ReadOnly))
        return;
    // The reason comes from the open that just failed, so it must be asked of this same QFile.
    throw ErroAplicacao(QStringLiteral("Unable to read %1: %2")
                            .arg(QDir::toNativeSeparators(m_Caminho), arquivo.errorString()));
}

QString ArquivoIni::LerTexto(const QString& secao, const QString& chave, const QString& padrao) const
{
    const std::optional<QByteArray> bytes = LerBytes(m_Caminho);
    if (!bytes)
        return padrao;
    const ConteudoIni conteudo = Decodificar(*bytes);
    const Posicao posicao = Localizar(conteudo.Linhas, secao, chave);
    if (posicao.Chave < 0)
        return padrao;
    const Entrada entrada = Interpretar(conteudo.Linhas.at(posicao.Chave).Texto);
    if (!entrada.TemValor)
        return padrao;
    // The quotes go first, so they do not count towards the limit.
    return SemAspas(entrada.Valor).left(TamanhoMaximoValor);
}

std::optional<QStringList> ArquivoIni::LerSecao(const QString& secao) const
{
    const std::optional<QByteArray> bytes = LerBytes(m_Caminho);
    if (!bytes)
        return std::nullopt;
    const ConteudoIni conteudo = Decodificar(*bytes);
    // The empty key is a filler: only Secao and FimSecao are used. A section without keys gives an
    // empty list, not nullopt.
    const Posicao posicao = Localizar(conteudo.Linhas, secao, QString());
    if (posicao.Secao < 0)
        return std::nullopt;
    QStringList chaves;
    for (qsizetype i = posicao.Secao + 1; i <= posicao.FimSecao; ++i) {
        const Entrada entrada = Interpretar(conteudo.Linhas.at(i).Texto);
        if (entrada.Tipo == TipoEntrada::Chave && entrada.TemValor)
            chaves.append(entrada.Nome + QLatin1Char('=') + SemAspas(entrada.Valor).left(TamanhoMaximoValor));
    }
    return chaves;
}

int ArquivoIni::LerInteiro(const QString& secao, const QString& chave, int padrao) const
{
    // An absent key reads as an empty text, which is no number, so it ends in padrao just like an
    // invalid or overflowing value.
    return Inteiro(LerTexto(secao, chave, QString())).value_or(padrao);
}

bool ArquivoIni::LerBooleano(const QString& secao, const QString& chave, bool padrao) const
{
    // Any number but zero is true; a word such as "yes" is no number and gives padrao.
    return LerInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

void ArquivoIni::EscreverTexto(const QString& secao, const QString& chave, const QString& valor)
{
    const ErroAplicacao falha(QStringLiteral("Unable to write to %1").arg(m_Caminho));
    // A line break would split the value and could forge other keys.
    if (TemQuebraDeLinha(secao) || TemQuebraDeLinha(chave) || TemQuebraDeLinha(valor)
        || !NomesVoltamComoEscritos(secao, chave))
        throw falha;
    // Windows refuses a read-only file whoever asks; root would otherwise replace it.
    if (SomenteLeitura(m_Caminho))
        throw falha;
    ConteudoIni conteudo;
    // A file that exists but cannot be read must stop the write: taken for empty, it would be
    // replaced by one holding this key alone.
    if (QFileInfo::exists(m_Caminho)) {
        const std::optional<QByteArray> bytes = LerBytes(m_Caminho);
        if (!bytes)
            throw falha;
        conteudo = Decodificar(*bytes);
    }
    GravarChave(conteudo.Linhas, secao, chave, valor);
    QByteArray saida;
    // Encoding comes first, so a text that the file's encoding cannot hold fails before the disk
    // is touched.
    if (!Codificar(conteudo, saida) || !SalvarArquivo(m_Caminho, saida))
        throw falha;
}
