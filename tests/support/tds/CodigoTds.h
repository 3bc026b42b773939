#pragma once

// The byte-level pieces of the stand-in: little-endian writing and reading, code page 1252, and how each
// column type and value goes over the wire. Internal to the stand-in.

#include "tests/support/tds/ServidorTds.h"

#include <QByteArray>
#include <QString>

namespace tds {

// Latin1_General CI_AS: LCID 0x0409, case-, kana- and width-insensitive, code page 1252.
extern const QByteArray Colacao;

QByteArray ParaCp1252(const QString& texto);
QString DeCp1252(const QByteArray& bytes);

// Writes little-endian; Tds72() tells the writers of tokens whether to use the 7.2 forms (wider row
// counts, user types and line numbers, table names in parts).
class Escrita {
public:
    explicit Escrita(bool tds72 = true)
        : m_Tds72(tds72)
    { }
    bool Tds72() const { return m_Tds72; }
    void U8(quint8 valor) { m_Bytes += char(valor); }
    void U16(quint16 valor);
    void U32(quint32 valor);
    void U64(quint64 valor);
    void Bytes(const QByteArray& bytes) { m_Bytes += bytes; }
    void Ucs2(const QString& texto);
    void BVarChar(const QString& texto); // a byte of length in characters, then UTF-16LE
    void UsVarChar(const QString& texto); // two bytes of length in characters, then UTF-16LE
    const QByteArray& Resultado() const { return m_Bytes; }
    qsizetype Tamanho() const { return m_Bytes.size(); }

private:
    bool m_Tds72;
    QByteArray m_Bytes;
};

// Reads forward; past the end every read gives zeros and Ok() turns false.
class Leitura {
public:
    explicit Leitura(const QByteArray& bytes, qsizetype inicio = 0)
        : m_Bytes(bytes)
        , m_Posicao(inicio)
    { }
    quint8 U8();
    quint16 U16();
    quint32 U32();
    quint64 U64();
    QByteArray Bytes(qsizetype tamanho);
    QString Ucs2(qsizetype caracteres);
    QString BVarChar() { return Ucs2(U8()); }
    bool Ok() const { return m_Ok; }
    bool Fim() const { return m_Posicao >= m_Bytes.size(); }
    qsizetype Posicao() const { return m_Posicao; }
    void Pular(qsizetype tamanho) { Bytes(tamanho); }
    void Falhar() { m_Ok = false; }
    quint8 Proximo() const { return Fim() ? 0 : static_cast<quint8>(m_Bytes.at(m_Posicao)); }

private:
    const QByteArray& m_Bytes;
    qsizetype m_Posicao;
    bool m_Ok = true;
};

// COLMETADATA for the columns, and one ROW or NBCROW (when a value is NULL).
void EscreverMetadados(Escrita& saida, const QList<ColunaSql>& colunas, const QString& tabela);
void EscreverLinha(Escrita& saida, const QList<ColunaSql>& colunas, const QVariantList& valores);

// One RPC parameter: name, status, TYPE_INFO and value. Fails (Ok() false) on a type it does not know.
ParametroTds LerParametro(Leitura& entrada);

// A decimal text ("-12.345") as an integer scaled by 10^escala, cut past the scale.
qint64 Escalado(const QString& texto, int escala);
// The reverse: an integer scaled by 10^escala as decimal text.
QString TextoDecimal(qint64 valor, int escala);

} // namespace tds
