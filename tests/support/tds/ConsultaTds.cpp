/*
 * Answers SQL text against in-memory tables by matching it with regular expressions. Executar
 * tries the table select first: it finds the table, turns the column list into Items and the where
 * clause into a Condicao, then filters the rows and takes them through their casts. A select that
 * does not fit that form and has no "@" is read as a list of literals. Failures travel as ErroSql
 * values, and the first one ends the work. The tables are read by reference with no lock taken
 * here, so the caller must keep them unchanged meanwhile.
 */
#include "tests/support/tds/ConsultaTds.h"

#include "tests/support/tds/CodigoTds.h"

#include <QRegularExpression>

namespace tds {

namespace {

// Groups 1 to 3 are the column list, the table and the condition. The list is lazy, so it ends at
// the first "from" with blanks around it; "top n" stays outside the groups so that it is not taken
// for part of the first column.
const QRegularExpression Select(
    QStringLiteral(R"(^\s*select\s+(?:top\s+\d+\s+)?(.*?)\s+from\s+(\S+)(?:\s+where\s+(.*?))?\s*;?\s*$)"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
// Fits selects that name a table too, so it must be tried only after Select has failed.
const QRegularExpression SelectLiteral(QStringLiteral(R"(^\s*select\s+(.*?)\s*;?\s*$)"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression NomeParametro(QStringLiteral(R"(@\w+)"));
const QRegularExpression Literal(QStringLiteral(R"(^N?'((?:[^']|'')*)'$)"));

ErroSql Erro(int numero, const QString& texto)
{
    return ErroSql { numero, 16, 1, texto };
}

// The bare name: no brackets, no schema or table prefix.
QString NomeLimpo(QString nome)
{
    nome = nome.trimmed();
    nome.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return nome.mid(nome.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

// Splits at commas outside parentheses and quotes.
QStringList Itens(const QString& lista)
{
    QStringList itens;
    int nivel = 0;
    bool aspas = false;
    QString atual;
    for (QChar c : lista) {
        // A doubled quote inside a literal flips the flag twice, so the text after it still counts
        // as quoted.
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('('))
            ++nivel;
        else if (!aspas && c == QLatin1Char(')'))
            --nivel;
        // In "cast(a as decimal(18,4)), b" the first comma is met at depth 2 and stays in the
        // item; the second is at depth 0 and splits.
        if (c == QLatin1Char(',') && nivel == 0 && !aspas) {
            itens.append(atual.trimmed());
            atual.clear();
        } else {
            atual += c;
        }
    }
    itens.append(atual.trimmed());
    return itens;
}

// The pointer leads into the caller's list and holds only while that list is left unchanged; null
// means no such table.
const TabelaSql* AcharTabela(const QList<TabelaSql>& tabelas, const QString& nome)
{
    for (const TabelaSql& tabela : tabelas) {
        if (tabela.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &tabela;
    }
    return nullptr;
}

int IndiceColuna(const TabelaSql& tabela, const QString& nome)
{
    for (qsizetype i = 0; i < tabela.Colunas.size(); ++i) {
        if (tabela.Colunas.at(i).Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString NomeDoTipo(TipoSql tipo)
{
    // Indexed by the enumerator's value, so the names must keep the order of TipoSql, and a new
    // type needs its name at the same place.
    static const char* const nomes[] = { "varchar", "char", "nvarchar", "nchar", "int", "smallint", "tinyint",
        "numeric", "decimal", "money", "smallmoney", "float", "varbinary", "image" };
    return QString::fromLatin1(nomes[int(tipo)]);
}

// The column an expression such as "upper(ident)" compares.
QString ColunaDaExpressao(QString expressao)
{
    // Drops each "name(" and then the closing parentheses: "upper(rtrim(ident))" leaves "ident".
    // The functions are not run; Atende ignores case and trailing blanks by itself.
    static const QRegularExpression funcao(QStringLiteral(R"(\w+\s*\()"));
    expressao.remove(funcao).remove(QLatin1Char(')'));
    return NomeLimpo(expressao);
}

// The result is a view into the caller's text, which must outlive it.
QStringView SemEspacosFinais(QStringView texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    return texto.first(fim);
}

struct Condicao {
    int Coluna = -1;
    QVariant Chave;
    QString ChaveAparada; // the key's text without its trailing blanks, made once per statement
};

// Compared as the server's "=" does under a case-insensitive collation, trailing blanks ignored; NULL
// matches nothing. Runs for every row of a scan, so it stays free of regular expressions and copies.
bool Atende(const QVariantList& linha, const Condicao& condicao)
{
    const QVariant coluna = linha.value(condicao.Coluna);
    if (coluna.isNull() || condicao.Chave.isNull())
        return false;
    // Held in a local because the view made from it below points into this string. Both sides are
    // compared as text, so an int 5 matches the key "5".
    const QString texto = coluna.toString();
    return SemEspacosFinais(texto).compare(condicao.ChaveAparada, Qt::CaseInsensitive) == 0;
}

// Reads the right side of the "=" into chave, or returns an error. A parameter is looked for
// first, anywhere in the text, so "cast(@P1 as varchar(20))" finds @P1 and takes its value as
// sent, without applying the cast.
std::optional<ErroSql> LerChave(
    const QString& lado, const ParametrosLigados& parametros, const ColunaSql& coluna, QVariant& chave)
{
    const QRegularExpressionMatch parametro = NomeParametro.match(lado);
    if (parametro.hasMatch()) {
        const qsizetype i = parametros.Nomes.indexOf(parametro.captured(0), 0);
        if (i < 0 || i >= parametros.Valores.size())
            return Erro(
                137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(parametro.captured(0)));
        const ParametroTds& valor = parametros.Valores.at(i);
        const bool convertido = lado.contains(QLatin1String("cast"), Qt::CaseInsensitive)
            || lado.contains(QLatin1String("convert"), Qt::CaseInsensitive);
        // SQL Server has no "=" between these old types and a varchar, so a bare parameter of
        // either is refused; inside a cast or convert it passes.
        if (!convertido && (valor.Tipo == QLatin1String("ntext") || valor.Tipo == QLatin1String("text")))
            return Erro(402,
                QStringLiteral("The data types %1 and %2 are incompatible in the equal to operator.")
                    .arg(NomeDoTipo(coluna.Tipo), valor.Tipo));
        chave = valor.Valor;
        return std::nullopt;
    }
    const QRegularExpressionMatch literal = Literal.match(lado.trimmed());
    // N'd''agua' gives d'agua; anything not quoted, such as 5, is kept as its trimmed text.
    chave = literal.hasMatch() ? literal.captured(1).replace(QLatin1String("''"), QLatin1String("'"))
                               : lado.trimmed();
    return std::nullopt;
}

std::optional<ErroSql> LerCondicao(
    const QString& onde, const TabelaSql& tabela, const ParametrosLigados& parametros, Condicao& condicao)
{
    // The first "=" divides the clause: in "upper(ident) = @P1" the left side gives the column
    // ident and the right side the key. The column is resolved first because LerChave needs its
    // type for an error text.
    const qsizetype igual = onde.indexOf(QLatin1Char('='));
    if (igual < 0)
        return Erro(102, QStringLiteral("Incorrect syntax near '%1'.").arg(onde.trimmed()));
    const QString nome = ColunaDaExpressao(onde.left(igual));
    condicao.Coluna = IndiceColuna(tabela, nome);
    if (condicao.Coluna < 0)
        return Erro(207, QStringLiteral("Invalid column name '%1'.").arg(nome));
    std::optional<ErroSql> erro
        = LerChave(onde.mid(igual + 1), parametros, tabela.Colunas.at(condicao.Coluna), condicao.Chave);
    const QString chave = condicao.Chave.toString();
    condicao.ChaveAparada = SemEspacosFinais(chave).toString();
    return erro;
}

// A column as the select list gives it: the table's column, through casts from the innermost out,
// named by its alias (a cast without one is unnamed, as SQL Server has it).
struct Item {
    int Indice = -1;
    ColunaSql Saida;
    QList<ColunaSql> Conversoes;
};

// Reads a cast's target and returns it as a column without a name; a type absent from the list
// gives nullopt, which LerItem turns into error 243.
std::optional<ColunaSql> TipoDoCast(const QString& texto)
{
    static const QRegularExpression tipo(
        QStringLiteral(R"(^(\w+)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?$)"));
    static const QList<std::pair<QString, TipoSql>> nomes = { { QStringLiteral("varchar"), TipoSql::VarChar },
        { QStringLiteral("char"), TipoSql::Char }, { QStringLiteral("nvarchar"), TipoSql::NVarChar },
        { QStringLiteral("nchar"), TipoSql::NChar }, { QStringLiteral("varbinary"), TipoSql::VarBinary },
        { QStringLiteral("int"), TipoSql::Int }, { QStringLiteral("numeric"), TipoSql::Numeric },
        { QStringLiteral("decimal"), TipoSql::Decimal }, { QStringLiteral("money"), TipoSql::Money },
        { QStringLiteral("float"), TipoSql::Float } };
    const QRegularExpressionMatch partes = tipo.match(texto.trimmed().toLower());
    if (!partes.hasMatch())
        return std::nullopt;
    for (const auto& [nome, tipoSql] : nomes) {
        if (nome != partes.captured(1))
            continue;
        // Tamanho 0 means no limit, and both "max" and a missing length end up there.
        ColunaSql coluna { QString(), tipoSql,
            partes.captured(2) == QLatin1String("max") ? 0 : partes.captured(2).toInt() };
        // For these two the first number is the precision, not a length: "decimal(18,4)" gives
        // Precisao 18 and Escala 4, plain "decimal" 18 and 0.
        if (tipoSql == TipoSql::Numeric || tipoSql == TipoSql::Decimal) {
            coluna.Precisao = partes.captured(2).isEmpty() ? 18 : partes.captured(2).toInt();
            coluna.Escala = partes.captured(3).toInt();
            coluna.Tamanho = 0;
        }
        return coluna;
    }
    return std::nullopt;
}

// "cast(cast(produto as nvarchar(4000)) as varbinary(8000)) as produto", "[nivel]", "preco as p".
std::optional<ErroSql> LerItem(QString texto, const TabelaSql& tabela, Item& item)
{
    static const QRegularExpression apelido(QStringLiteral(R"(^(.*\S)\s+as\s+(\w+)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cast(
        QStringLiteral(R"(^cast\s*\((.*)\s+as\s+([^()]+(?:\([^()]*\))?)\s*\)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    texto = texto.trimmed();
    QString nome;
    const QRegularExpressionMatch comApelido = apelido.match(texto);
    // An "as" introduces an alias only when the text before it is one whole item with balanced
    // parentheses; before an "as" inside a cast, one is still open.
    if (comApelido.hasMatch() && !comApelido.captured(1).endsWith(QLatin1Char('('))
        && Itens(comApelido.captured(1)).size() == 1
        && comApelido.captured(1).count(QLatin1Char('(')) == comApelido.captured(1).count(QLatin1Char(')'))) {
        texto = comApelido.captured(1).trimmed();
        nome = comApelido.captured(2);
    }
    // Peels casts from the outside in: the greedy first group runs to the last "as", so the first
    // example above yields varbinary(8000), then nvarchar(4000), and leaves "produto".
    for (QRegularExpressionMatch conversao = cast.match(texto); conversao.hasMatch();
         conversao = cast.match(texto)) {
        const std::optional<ColunaSql> tipo = TipoDoCast(conversao.captured(2));
        if (!tipo)
            return Erro(
                243, QStringLiteral("Type %1 is not a defined system type.").arg(conversao.captured(2)));
        // Prepending reverses that order, so the list reads nvarchar(4000), varbinary(8000), the
        // way the value must go through it.
        item.Conversoes.prepend(*tipo);
        texto = conversao.captured(1).trimmed();
    }
    item.Indice = IndiceColuna(tabela, NomeLimpo(texto));
    if (item.Indice < 0)
        return Erro(207, QStringLiteral("Invalid column name '%1'.").arg(NomeLimpo(texto)));
    item.Saida = item.Conversoes.isEmpty() ? tabela.Colunas.at(item.Indice) : item.Conversoes.last();
    item.Saida.Nome = !nome.isEmpty() ? nome : item.Conversoes.isEmpty() ? item.Saida.Nome : QString();
    return std::nullopt;
}

std::optional<ErroSql> LerColunas(const QString& lista, const TabelaSql& tabela, QList<Item>& itens)
{
    for (const QString& texto : Itens(lista)) {
        if (texto == QLatin1String("*")) {
            for (qsizetype i = 0; i < tabela.Colunas.size(); ++i)
                itens.append({ int(i), tabela.Colunas.at(i), {} });
            continue;
        }
        Item item;
        if (std::optional<ErroSql> erro = LerItem(texto, tabela, item))
            return erro;
        itens.append(item);
    }
    return std::nullopt;
}

bool EhUnicode(TipoSql tipo)
{
    return tipo == TipoSql::NVarChar || tipo == TipoSql::NChar;
}

// A value through one cast, truncated to the target's length as SQL Server truncates it.
QVariant Converter(const QVariant& valor, const ColunaSql& de, const ColunaSql& para)
{
    if (valor.isNull())
        return valor;
    // Fixed-width values may be stored unpadded, so they are first filled to their width: "ab" in
    // a char(5) becomes five characters. The call below passes a variable-length source type, so
    // the recursion goes one level deep.
    if (de.Tipo == TipoSql::Char || de.Tipo == TipoSql::NChar) {
        QVariant cheio = valor.toString().leftJustified(de.Tamanho, QLatin1Char(' '));
        return Converter(
            cheio, { de.Nome, EhUnicode(de.Tipo) ? TipoSql::NVarChar : TipoSql::VarChar, de.Tamanho }, para);
    }
    // The bytes depend on the source: nvarchar gives UTF-16, so "ab" is four bytes, while varchar
    // goes through code page 1252, where it is two. Binary sources are taken as they are.
    if (para.Tipo == TipoSql::VarBinary) {
        QByteArray bytes;
        if (de.Tipo == TipoSql::VarBinary || de.Tipo == TipoSql::Image)
            bytes = valor.toByteArray();
        else if (EhUnicode(de.Tipo))
            bytes = QByteArray(
                reinterpret_cast<const char*>(valor.toString().utf16()), valor.toString().size() * 2);
        else
            bytes = ParaCp1252(valor.toString());
        return para.Tamanho > 0 ? bytes.left(para.Tamanho) : bytes;
    }
    if (para.Tipo == TipoSql::VarChar || para.Tipo == TipoSql::NVarChar || para.Tipo == TipoSql::Char
        || para.Tipo == TipoSql::NChar) {
        QString texto = valor.toString();
        // A varchar cannot hold what code page 1252 lacks, so the text goes there and back before
        // it is cut.
        if (!EhUnicode(para.Tipo))
            texto = DeCp1252(ParaCp1252(texto));
        return para.Tamanho > 0 ? texto.left(para.Tamanho) : texto;
    }
    // Numeric targets change only the declared type; the value goes on as it is.
    return valor;
}

QVariant ValorDoItem(const QVariantList& linha, const TabelaSql& tabela, const Item& item)
{
    QVariant valor = linha.value(item.Indice);
    ColunaSql de = tabela.Colunas.at(item.Indice);
    // Each step's target is the next step's source. That is why a varchar cast to nvarchar and
    // then to varbinary comes out as UTF-16 bytes, not as code page ones.
    for (const ColunaSql& para : item.Conversoes) {
        valor = Converter(valor, de, para);
        de = para;
    }
    return valor;
}

void Selecionar(ResultadoSql& resultado, const TabelaSql& tabela, const QList<Item>& itens,
    const std::optional<Condicao>& condicao)
{
    // Set before any row is looked at, so a select that matches nothing still returns its columns
    // with zero rows.
    resultado.TemConjunto = true;
    resultado.Tabela = tabela.Nome;
    for (const Item& item : itens)
        resultado.Colunas.append(item.Saida);
    for (const QVariantList& linha : tabela.Linhas) {
        if (condicao && !Atende(linha, *condicao))
            continue;
        QVariantList valores;
        for (const Item& item : itens)
            valores.append(ValorDoItem(linha, tabela, item));
        resultado.Linhas.append(valores);
    }
}

ResultadoSql ExecutarSelect(const QRegularExpressionMatch& partes, const ParametrosLigados& parametros,
    const QList<TabelaSql>& tabelas)
{
    ResultadoSql resultado;
    const QString nomeTabela = NomeLimpo(partes.captured(2));
    const TabelaSql* tabela = AcharTabela(tabelas, nomeTabela);
    if (!tabela) {
        resultado.Erro = Erro(208, QStringLiteral("Invalid object name '%1'.").arg(partes.captured(2)));
        return resultado;
    }
    QList<Item> itens;
    // From here on the first error stops the later steps, and TemConjunto stays false because on
    // this path Selecionar is what sets it.
    resultado.Erro = LerColunas(partes.captured(1), *tabela, itens);
    std::optional<Condicao> condicao;
    if (!resultado.Erro && !partes.captured(3).isEmpty()) {
        condicao.emplace();
        resultado.Erro = LerCondicao(partes.captured(3), *tabela, parametros, *condicao);
    }
    if (!resultado.Erro)
        Selecionar(resultado, *tabela, itens, condicao);
    return resultado;
}

// "select 'test'", "select 1": one row of literals in unnamed columns.
ResultadoSql ExecutarLiterais(const QString& lista)
{
    ResultadoSql resultado;
    resultado.TemConjunto = true;
    QVariantList linha;
    for (const QString& item : Itens(lista)) {
        const QRegularExpressionMatch literal = Literal.match(item);
        bool numero = false;
        const int inteiro = item.toInt(&numero);
        if (literal.hasMatch()) {
            const QString texto = literal.captured(1).replace(QLatin1String("''"), QLatin1String("'"));
            // At least 1, since Tamanho 0 would declare varchar(max) for an empty literal; 'test'
            // gives 4.
            resultado.Colunas.append(
                { QString(), TipoSql::VarChar, int(std::max<qsizetype>(1, texto.size())) });
            linha.append(texto);
        } else {
            // Whatever is neither quoted nor a whole number goes out as a NULL int.
            resultado.Colunas.append({ QString(), TipoSql::Int });
            linha.append(numero ? QVariant(inteiro) : QVariant());
        }
    }
    resultado.Linhas.append(linha);
    return resultado;
}

} // namespace

QStringList NomesDeclarados(const QString& declaracoes)
{
    QStringList nomes;
    for (const QString& item : Itens(declaracoes)) {
        // The comma in "decimal(18,4)" does not split, since Itens counts parentheses; an item
        // with no "@" name adds nothing.
        const QRegularExpressionMatch nome = NomeParametro.match(item);
        if (nome.hasMatch())
            nomes.append(nome.captured(0));
    }
    return nomes;
}

QString TabelaDaConsulta(const QString& sql)
{
    const QRegularExpressionMatch partes = Select.match(sql);
    return partes.hasMatch() ? NomeLimpo(partes.captured(2)) : QString();
}

ResultadoSql Executar(
    const QString& sql, const ParametrosLigados& parametros, const QList<TabelaSql>& tabelas)
{
    const QRegularExpressionMatch partes = Select.match(sql);
    if (partes.hasMatch())
        return ExecutarSelect(partes, parametros, tabelas);
    const QRegularExpressionMatch literais = SelectLiteral.match(sql);
    // ExecutarLiterais receives no parameters, so a select with "@" is kept from it and gets the
    // empty result below.
    if (literais.hasMatch() && !sql.contains(QLatin1Char('@')))
        return ExecutarLiterais(literais.captured(1));
    return ResultadoSql();
}

} // namespace tds
