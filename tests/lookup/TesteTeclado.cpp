#include "lookup/Teclado.h"

#include <QtTest>

class TesteTeclado : public QObject {
    Q_OBJECT

private slots:
    void codigoVirtual_data();
    void codigoVirtual();
    void traduzirTecla_data();
    void traduzirTecla();
    void solturaDaOCaractereDoAperto();
    void solturaSemApertoOuRepetida();
    void repeticao_data();
    void repeticao();
};

void TesteTeclado::codigoVirtual_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("codigo");

    const QList<QPair<int, int>> pares = {
        { Qt::Key_A, 65 },
        { Qt::Key_K, 75 },
        { Qt::Key_Z, 90 },
        { Qt::Key_0, 48 },
        { Qt::Key_9, 57 },
        { Qt::Key_Return, 13 },
        { Qt::Key_Enter, 13 },
        { Qt::Key_Escape, 27 },
        { Qt::Key_Delete, 46 },
        { Qt::Key_Backspace, 8 },
        { Qt::Key_Tab, 9 },
        { Qt::Key_Backtab, 9 },
        { Qt::Key_Space, 32 },
        { Qt::Key_Left, 37 },
        { Qt::Key_Up, 38 },
        { Qt::Key_Right, 39 },
        { Qt::Key_Down, 40 },
        { Qt::Key_Home, 36 },
        { Qt::Key_End, 35 },
        { Qt::Key_PageUp, 33 },
        { Qt::Key_PageDown, 34 },
        { Qt::Key_Insert, 45 },
        { Qt::Key_F1, 112 },
        { Qt::Key_F5, 116 },
        { Qt::Key_F12, 123 },
        { Qt::Key_F24, 135 },
        { Qt::Key_Shift, 16 },
        { Qt::Key_Control, 17 },
        { Qt::Key_Alt, 18 },
        { Qt::Key_Pause, 19 },
        { Qt::Key_CapsLock, 20 },
        { Qt::Key_NumLock, 144 },
        { Qt::Key_ScrollLock, 145 },
        { Qt::Key_Meta, 91 },
        { Qt::Key_Menu, 93 },
        { Qt::Key_Print, 44 },
        { Qt::Key_Semicolon, 186 },
        { Qt::Key_Colon, 186 },
        { Qt::Key_Equal, 187 },
        { Qt::Key_Plus, 187 },
        { Qt::Key_Comma, 188 },
        { Qt::Key_Less, 188 },
        { Qt::Key_Minus, 189 },
        { Qt::Key_Underscore, 189 },
        { Qt::Key_Period, 190 },
        { Qt::Key_Greater, 190 },
        { Qt::Key_Slash, 191 },
        { Qt::Key_Question, 191 },
        { Qt::Key_QuoteLeft, 192 },
        { Qt::Key_AsciiTilde, 192 },
        { Qt::Key_BracketLeft, 219 },
        { Qt::Key_BraceLeft, 219 },
        { Qt::Key_Backslash, 220 },
        { Qt::Key_Bar, 220 },
        { Qt::Key_BracketRight, 221 },
        { Qt::Key_BraceRight, 221 },
        { Qt::Key_Apostrophe, 222 },
        { Qt::Key_QuoteDbl, 222 },
        { Qt::Key_Exclam, 49 },
        { Qt::Key_ParenRight, 48 },
        { Qt::Key_Ccedilla, 0 },
        { Qt::Key_F25, 0 },
        { Qt::Key_VolumeUp, 0 },
        { Qt::Key_unknown, 0 },
        { 0, 0 },
    };
    for (const auto& par : pares)
        QTest::addRow("0x%x", par.first) << par.first << par.second;
}

void TesteTeclado::codigoVirtual()
{
    QFETCH(int, tecla);
    QFETCH(int, codigo);

    QCOMPARE(CodigoVirtual(tecla), codigo);
}

void TesteTeclado::traduzirTecla_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
    QTest::addColumn<int>("key");
    QTest::addColumn<QChar>("keyChar");

    const Qt::KeyboardModifiers nenhum;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::newRow("digito") << int(Qt::Key_5) << QStringLiteral("5") << nenhum << 0 << QChar(u'5');
    QTest::newRow("digito do teclado numerico")
        << int(Qt::Key_7) << QStringLiteral("7") << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0
        << QChar(u'7');
    QTest::newRow("letra") << int(Qt::Key_A) << QStringLiteral("a") << nenhum << 0 << QChar(u'a');
    QTest::newRow("letra com Shift") << int(Qt::Key_A) << QStringLiteral("A")
                                     << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << QChar(u'A');
    QTest::newRow("espaco") << int(Qt::Key_Space) << QStringLiteral(" ") << nenhum << 0 << QChar(u' ');
    QTest::newRow("c cedilha") << int(Qt::Key_Ccedilla) << QStringLiteral("ç") << nenhum << 0 << QChar(u'ç');
    QTest::newRow("A agudo com Shift") << int(Qt::Key_Aacute) << QStringLiteral("Á")
                                       << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << QChar(u'Á');
    QTest::newRow("emoji da a primeira metade")
        << 0 << QStringLiteral("\U0001F600") << nenhum << 0 << QChar(u'\xD83D');
    QTest::newRow("Ctrl+K no X11") << int(Qt::Key_K) << QStringLiteral("\x0b")
                                   << Qt::KeyboardModifiers(Qt::ControlModifier) << 75 << QChar();
    QTest::newRow("Ctrl+K com texto") << int(Qt::Key_K) << QStringLiteral("k")
                                      << Qt::KeyboardModifiers(Qt::ControlModifier) << 75 << QChar();
    QTest::newRow("Alt+1") << int(Qt::Key_1) << QStringLiteral("1") << Qt::KeyboardModifiers(Qt::AltModifier)
                           << 49 << QChar();
    QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_Exclam) << QStringLiteral("!")
                                  << (Qt::ControlModifier | Qt::ShiftModifier) << 49 << QChar();
    QTest::newRow("AltGr no Windows")
        << int(Qt::Key_onesuperior) << QStringLiteral("¹") << ctrlAlt << 0 << QChar(u'¹');
    QTest::newRow("Ctrl+Alt+digito") << int(Qt::Key_7) << QStringLiteral("7") << ctrlAlt << 0 << QChar(u'7');
    QTest::newRow("AltGr no X11") << int(Qt::Key_onesuperior) << QStringLiteral("¹")
                                  << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << 0 << QChar(u'¹');
    QTest::newRow("Return") << int(Qt::Key_Return) << QStringLiteral("\r") << nenhum << 13 << QChar();
    QTest::newRow("Enter do teclado numerico") << int(Qt::Key_Enter) << QStringLiteral("\r")
                                               << Qt::KeyboardModifiers(Qt::KeypadModifier) << 13 << QChar();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << nenhum << 27 << QChar();
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << nenhum << 46 << QChar();
    QTest::newRow("DEL 127 no Backspace")
        << int(Qt::Key_Backspace) << QStringLiteral("\x7f") << nenhum << 8 << QChar();
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << nenhum << 9 << QChar();
    QTest::newRow("F5") << int(Qt::Key_F5) << QString() << nenhum << 116 << QChar();
    QTest::newRow("Shift sozinho") << int(Qt::Key_Shift) << QString()
                                   << Qt::KeyboardModifiers(Qt::ShiftModifier) << 16 << QChar();
    QTest::newRow("tecla sem codigo") << int(Qt::Key_VolumeUp) << QString() << nenhum << 0 << QChar();
}

void TesteTeclado::traduzirTecla()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(Qt::KeyboardModifiers, modificadores);
    QFETCH(int, key);
    QFETCH(QChar, keyChar);

    const TeclaEvento evento = TraduzirTecla(tecla, texto, modificadores);
    QCOMPARE(evento.Key, key);
    QCOMPARE(evento.KeyChar, keyChar);
}

void TesteTeclado::solturaDaOCaractereDoAperto()
{
    MemoriaTeclas memoria;
    memoria.Pressionada(38, TraduzirTecla(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier));
    memoria.Pressionada(10, TraduzirTecla(Qt::Key_1, QStringLiteral("1"), Qt::NoModifier));

    // Shift was let go before A: the release alone would say 'a'.
    const TeclaEvento soltaA = *memoria.Solta(38);
    QCOMPARE(soltaA.KeyChar, QChar(u'A'));
    QCOMPARE(soltaA.Key, 0);
    QCOMPARE(memoria.Solta(10)->KeyChar, QChar(u'1'));
}

// A release whose press went to a dialog (Escape or Enter closing it) must not act on the window.
void TesteTeclado::solturaSemApertoOuRepetida()
{
    MemoriaTeclas memoria;
    QVERIFY(!memoria.Solta(56));

    memoria.Pressionada(56, TeclaEvento { 0, QChar(u'B') });
    QCOMPARE(memoria.Solta(56)->KeyChar, QChar(u'B'));
    QVERIFY(!memoria.Solta(56));
}

void TesteTeclado::repeticao_data()
{
    // Events of one key as X11 delivers them: P press, R release, lower case when flagged as repeat;
    // each with its time in ms; F the window losing the keyboard. soltas: how many releases reach the
    // station.
    QTest::addColumn<QStringList>("eventos");
    QTest::addColumn<int>("soltas");
    QTest::newRow("one tap") << QStringList { "P0", "R40" } << 1;
    QTest::newRow("held key repeats")
        << QStringList { "P0", "r660", "p660", "r700", "p700", "r740", "p740", "R760" } << 1;
    QTest::newRow("scanner burst of the same digit")
        << QStringList { "P0", "r1", "p1", "r2", "p2", "R3" } << 3;
    QTest::newRow("burst, then held") << QStringList { "P0", "r1", "p1", "r700", "p700", "R720" } << 2;
    QTest::newRow("release without a press") << QStringList { "R40" } << 0;
    QTest::newRow("repeated release without a press") << QStringList { "r700" } << 0;
    QTest::newRow("one press, two releases") << QStringList { "P0", "R40", "R80" } << 1;
    QTest::newRow("keyboard lost before the release") << QStringList { "P0", "F", "R40" } << 0;
    QTest::newRow("keyboard lost, then a new press") << QStringList { "P0", "F", "P50", "R90" } << 1;
    QTest::newRow("keyboard lost while held") << QStringList { "P0", "r660", "p660", "F", "R700" } << 0;
}

void TesteTeclado::repeticao()
{
    QFETCH(QStringList, eventos);
    MemoriaTeclas memoria;
    int soltas = 0;
    for (const QString& evento : eventos) {
        const bool repeticao = evento.front().isLower();
        const quint64 instante = evento.mid(1).toULongLong();
        if (evento == QLatin1String("F"))
            memoria.Esquecer();
        else if (evento.front().toUpper() == QLatin1Char('P'))
            memoria.Pressionada(7, TeclaEvento { 0, QChar(u'0') }, repeticao, instante);
        else if (memoria.Solta(7, repeticao, instante))
            ++soltas;
    }
    QTEST(soltas, "soltas");
}

QTEST_GUILESS_MAIN(TesteTeclado)
#include "TesteTeclado.moc"
