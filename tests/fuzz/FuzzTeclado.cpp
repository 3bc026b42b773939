// Any key events: the translation to (Key, KeyChar) keeps its table's shape, and the key memory
// never hands on a release whose press it did not see.
// Input, per event of 6 bytes: kind (press, release, repeat flags, keyboard lost), key id, Qt key
// (2 bytes), one character of text, modifiers.
#include "lookup/Teclado.h"
#include "tests/fuzz/EntradaFuzz.h"

#include <QSet>

namespace {

int TeclaQt(quint8 alto, quint8 baixo)
{
    // Half the keys in Qt's special range (0x01000000 and up), half in the Unicode range.
    const int numero = (alto << 8) | baixo;
    return (alto & 0x80) ? 0x01000000 + (numero & 0x7FFF) : (numero & 0x7FFF);
}

Qt::KeyboardModifiers Modificadores(quint8 bits)
{
    Qt::KeyboardModifiers modificadores;
    modificadores.setFlag(Qt::ShiftModifier, bits & 1);
    modificadores.setFlag(Qt::ControlModifier, bits & 2);
    modificadores.setFlag(Qt::AltModifier, bits & 4);
    modificadores.setFlag(Qt::MetaModifier, bits & 8);
    modificadores.setFlag(Qt::KeypadModifier, bits & 16);
    return modificadores;
}

void ExigirFormaDaTabela(const TeclaEvento& evento)
{
    if (evento.Key == 13 || evento.Key == 27 || evento.Key == 46)
        FUZZ_EXIGIR(evento.KeyChar.isNull());
    if (evento.Key == 0 && !evento.KeyChar.isNull())
        FUZZ_EXIGIR(evento.KeyChar.unicode() >= 32 && evento.KeyChar.unicode() != 127);
    FUZZ_EXIGIR(evento.Key == 0 || evento.KeyChar.isNull());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    MemoriaTeclas memoria;
    QSet<quint32> vistas; // keys whose press reached the memory and is not yet released
    MomentoTecla momento; // the event's clock and the arrival's move apart, as under a busy station
    for (size_t i = 0; i + 6 <= tamanho; i += 6) {
        const quint8 tipo = dados[i];
        const quint32 id = dados[i + 1] % 8;
        const int tecla = TeclaQt(dados[i + 2], dados[i + 3]);
        const QString texto
            = dados[i + 4] ? QString(QChar(dados[i + 4] | ((dados[i + 5] & 0xE0) << 3))) : QString();
        const TeclaEvento evento = TraduzirTecla(tecla, texto, Modificadores(dados[i + 5]));
        ExigirFormaDaTabela(evento);
        CodigoVirtual(tecla);
        momento.Evento += (tipo >> 3) & 7;
        momento.Chegada += tipo >> 5;
        const bool repeticao = tipo & 2;
        switch (tipo & 5) {
        case 0:
            memoria.Pressionada(id, evento, repeticao, momento);
            vistas.insert(id);
            break;
        case 1:
            if (memoria.Solta(id, repeticao, momento)) {
                FUZZ_EXIGIR(vistas.contains(id));
                vistas.remove(id);
            }
            break;
        default:
            memoria.Esquecer();
            vistas.clear();
            break;
        }
    }
    return 0;
}
