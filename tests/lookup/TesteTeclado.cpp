/*
 * Checks the path of a key press in three steps: the Qt key to a virtual-key code, the key with
 * its text and modifiers to an event, and the memory that pairs each release with its press. An
 * event carries either a character or a code, and a release hands back the event stored at the
 * press. The last and longest table feeds the memory timed sequences and counts the releases that
 * come through, so that auto-repeat is swallowed while a scanner's fast repeated digits are kept.
 */
#include "lookup/Teclado.h"

#include <QtTest>

// Qt Test runs the private slots through the meta-object and pairs each one with the slot of the
// same name ending in _data. A renamed test therefore needs its table renamed too, or QFETCH finds
// no columns.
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
    // Values are streamed in column order and must have the column's exact type, hence the
    // int(...) around each Qt::Key below.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("codigo");

    // Expected codes as Microsoft's virtual-key table lists them (VK_ names, hexadecimal values); the
    // symbol keys are those of a US keyboard, and a shifted symbol names the key that types it.
    QTest::newRow("A: a sua maiúscula") << int(Qt::Key_A) << 0x41;
    QTest::newRow("K: o atalho do logotipo") << int(Qt::Key_K) << 0x4B;
    QTest::newRow("M") << int(Qt::Key_M) << 0x4D;
    QTest::newRow("Z") << int(Qt::Key_Z) << 0x5A;
    QTest::newRow("0: o seu dígito") << int(Qt::Key_0) << 0x30;
    QTest::newRow("9") << int(Qt::Key_9) << 0x39;
    QTest::newRow("VK_RETURN") << int(Qt::Key_Return) << 0x0D;
    QTest::newRow("VK_RETURN, teclado numérico") << int(Qt::Key_Enter) << 0x0D;
    QTest::newRow("VK_ESCAPE") << int(Qt::Key_Escape) << 0x1B;
    QTest::newRow("VK_DELETE") << int(Qt::Key_Delete) << 0x2E;
    QTest::newRow("VK_BACK") << int(Qt::Key_Backspace) << 0x08;
    QTest::newRow("VK_TAB") << int(Qt::Key_Tab) << 0x09;
    // Qt turns Shift+Tab into a key of its own, so it needs its own way back to the code of Tab.
    QTest::newRow("VK_TAB, com Shift") << int(Qt::Key_Backtab) << 0x09;
    QTest::newRow("VK_CLEAR") << int(Qt::Key_Clear) << 0x0C;
    QTest::newRow("VK_SPACE") << int(Qt::Key_Space) << 0x20;
    QTest::newRow("VK_PRIOR") << int(Qt::Key_PageUp) << 0x21;
    QTest::newRow("VK_NEXT") << int(Qt::Key_PageDown) << 0x22;
    QTest::newRow("VK_END") << int(Qt::Key_End) << 0x23;
    QTest::newRow("VK_HOME") << int(Qt::Key_Home) << 0x24;
    QTest::newRow("VK_LEFT") << int(Qt::Key_Left) << 0x25;
    QTest::newRow("VK_UP") << int(Qt::Key_Up) << 0x26;
    QTest::newRow("VK_RIGHT") << int(Qt::Key_Right) << 0x27;
    QTest::newRow("VK_DOWN") << int(Qt::Key_Down) << 0x28;
    QTest::newRow("VK_SNAPSHOT") << int(Qt::Key_Print) << 0x2C;
    QTest::newRow("VK_INSERT") << int(Qt::Key_Insert) << 0x2D;
    // Function keys are consecutive: F5 is 0x70 + 4 = 0x74 and F24 is 0x70 + 23 = 0x87. Rows at
    // both ends catch a range that is off by one.
    QTest::newRow("VK_F1") << int(Qt::Key_F1) << 0x70;
    QTest::newRow("VK_F5") << int(Qt::Key_F5) << 0x74;
    QTest::newRow("VK_F12") << int(Qt::Key_F12) << 0x7B;
    QTest::newRow("VK_F24") << int(Qt::Key_F24) << 0x87;
    QTest::newRow("VK_SHIFT") << int(Qt::Key_Shift) << 0x10;
    QTest::newRow("VK_CONTROL") << int(Qt::Key_Control) << 0x11;
    QTest::newRow("VK_MENU") << int(Qt::Key_Alt) << 0x12;
    // AltGr gives the same code as Alt, so the code alone cannot tell the two apart.
    QTest::newRow("VK_MENU, AltGr") << int(Qt::Key_AltGr) << 0x12;
    QTest::newRow("VK_PAUSE") << int(Qt::Key_Pause) << 0x13;
    QTest::newRow("VK_CAPITAL") << int(Qt::Key_CapsLock) << 0x14;
    QTest::newRow("VK_NUMLOCK") << int(Qt::Key_NumLock) << 0x90;
    QTest::newRow("VK_SCROLL") << int(Qt::Key_ScrollLock) << 0x91;
    QTest::newRow("VK_LWIN") << int(Qt::Key_Meta) << 0x5B;
    QTest::newRow("VK_LWIN, Super esquerdo") << int(Qt::Key_Super_L) << 0x5B;
    QTest::newRow("VK_RWIN") << int(Qt::Key_Super_R) << 0x5C;
    QTest::newRow("VK_APPS") << int(Qt::Key_Menu) << 0x5D;
    QTest::newRow("VK_OEM_1 ;") << int(Qt::Key_Semicolon) << 0xBA;
    QTest::newRow("VK_OEM_1 :") << int(Qt::Key_Colon) << 0xBA;
    QTest::newRow("VK_OEM_PLUS =") << int(Qt::Key_Equal) << 0xBB;
    QTest::newRow("VK_OEM_PLUS +") << int(Qt::Key_Plus) << 0xBB;
    QTest::newRow("VK_OEM_COMMA ,") << int(Qt::Key_Comma) << 0xBC;
    QTest::newRow("VK_OEM_COMMA <") << int(Qt::Key_Less) << 0xBC;
    QTest::newRow("VK_OEM_MINUS -") << int(Qt::Key_Minus) << 0xBD;
    QTest::newRow("VK_OEM_MINUS _") << int(Qt::Key_Underscore) << 0xBD;
    QTest::newRow("VK_OEM_PERIOD .") << int(Qt::Key_Period) << 0xBE;
    QTest::newRow("VK_OEM_PERIOD >") << int(Qt::Key_Greater) << 0xBE;
    QTest::newRow("VK_OEM_2 /") << int(Qt::Key_Slash) << 0xBF;
    QTest::newRow("VK_OEM_2 ?") << int(Qt::Key_Question) << 0xBF;
    QTest::newRow("VK_OEM_3 `") << int(Qt::Key_QuoteLeft) << 0xC0;
    QTest::newRow("VK_OEM_3 ~") << int(Qt::Key_AsciiTilde) << 0xC0;
    QTest::newRow("VK_OEM_4 [") << int(Qt::Key_BracketLeft) << 0xDB;
    QTest::newRow("VK_OEM_4 {") << int(Qt::Key_BraceLeft) << 0xDB;
    QTest::newRow("VK_OEM_5 \\") << int(Qt::Key_Backslash) << 0xDC;
    QTest::newRow("VK_OEM_5 |") << int(Qt::Key_Bar) << 0xDC;
    QTest::newRow("VK_OEM_6 ]") << int(Qt::Key_BracketRight) << 0xDD;
    QTest::newRow("VK_OEM_6 }") << int(Qt::Key_BraceRight) << 0xDD;
    QTest::newRow("VK_OEM_7 '") << int(Qt::Key_Apostrophe) << 0xDE;
    QTest::newRow("VK_OEM_7 \"") << int(Qt::Key_QuoteDbl) << 0xDE;
    // Qt's value for ! is 0x21, which as a virtual-key code is Page Up. A shifted digit must
    // therefore be mapped to its digit key and never passed through as it is.
    QTest::newRow("! na tecla 1") << int(Qt::Key_Exclam) << 0x31;
    QTest::newRow("@ na tecla 2") << int(Qt::Key_At) << 0x32;
    QTest::newRow("# na tecla 3") << int(Qt::Key_NumberSign) << 0x33;
    QTest::newRow("$ na tecla 4") << int(Qt::Key_Dollar) << 0x34;
    QTest::newRow("% na tecla 5") << int(Qt::Key_Percent) << 0x35;
    QTest::newRow("^ na tecla 6") << int(Qt::Key_AsciiCircum) << 0x36;
    QTest::newRow("& na tecla 7") << int(Qt::Key_Ampersand) << 0x37;
    QTest::newRow("* na tecla 8") << int(Qt::Key_Asterisk) << 0x38;
    QTest::newRow("( na tecla 9") << int(Qt::Key_ParenLeft) << 0x39;
    // The digit row ends in 0, so ) breaks the sequence: ( gives 0x39 but ) gives 0x30.
    QTest::newRow(") na tecla 0") << int(Qt::Key_ParenRight) << 0x30;
    // Zero is the answer for a key without a code. F25 comes right after the last key of the
    // function range and must not become 0x88.
    QTest::newRow("sem código: Ç") << int(Qt::Key_Ccedilla) << 0;
    QTest::newRow("sem código: F25") << int(Qt::Key_F25) << 0;
    QTest::newRow("sem código: volume") << int(Qt::Key_VolumeUp) << 0;
    QTest::newRow("sem código: desconhecida") << int(Qt::Key_unknown) << 0;
    QTest::newRow("sem código: 0") << 0 << 0;
}

void TesteTeclado::codigoVirtual()
{
    QFETCH(int, tecla);
    QFETCH(int, codigo);

    QCOMPARE(CodigoVirtual(tecla), codigo);
}

// Expected events follow one rule: printable text gives KeyChar and leaves Key at 0; a command or
// a key without printable text gives Key and leaves KeyChar null.
void TesteTeclado::traduzirTecla_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
    QTest::addColumn<int>("key");
    QTest::addColumn<QChar>("keyChar");

    // Default-constructed flags are empty. The named constant has the column's flags type, which a
    // bare enumerator such as Qt::ShiftModifier lacks until it is wrapped.
    const Qt::KeyboardModifiers nenhum;
    // Windows reports AltGr as Ctrl and Alt together, so the pair must still type text, although
    // either of them alone makes a command.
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
    // KeyChar holds one UTF-16 unit. U+1F600 is the pair D83D DE00, so only D83D comes out.
    QTest::newRow("emoji da a primeira metade")
        << 0 << QStringLiteral("\U0001F600") << nenhum << 0 << QChar(u'\xD83D');
    // With Ctrl held the text may be a control character (K is 0x4B, and its low five bits are
    // 0x0B). The code comes from the key: 0x4B = 75.
    QTest::newRow("Ctrl+K no X11") << int(Qt::Key_K) << QStringLiteral("\x0b")
                                   << Qt::KeyboardModifiers(Qt::ControlModifier) << 75 << QChar();
    QTest::newRow("Ctrl+K com texto") << int(Qt::Key_K) << QStringLiteral("k")
                                      << Qt::KeyboardModifiers(Qt::ControlModifier) << 75 << QChar();
    QTest::newRow("Alt+1") << int(Qt::Key_1) << QStringLiteral("1") << Qt::KeyboardModifiers(Qt::AltModifier)
                           << 49 << QChar();
    // Shift changes the key itself to !, and the code still has to be that of the 1 key: 0x31 =
    // 49.
    QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_Exclam) << QStringLiteral("!")
                                  << (Qt::ControlModifier | Qt::ShiftModifier) << 49 << QChar();
    QTest::newRow("AltGr no Windows")
        << int(Qt::Key_onesuperior) << QStringLiteral("¹") << ctrlAlt << 0 << QChar(u'¹');
    // Costs nothing to AltGr but rules out Ctrl+Alt+digit as a shortcut: it types the digit.
    QTest::newRow("Ctrl+Alt+digito") << int(Qt::Key_7) << QStringLiteral("7") << ctrlAlt << 0 << QChar(u'7');
    QTest::newRow("AltGr no X11") << int(Qt::Key_onesuperior) << QStringLiteral("¹")
                                  << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << 0 << QChar(u'¹');
    QTest::newRow("Return") << int(Qt::Key_Return) << QStringLiteral("\r") << nenhum << 13 << QChar();
    QTest::newRow("Enter do teclado numerico") << int(Qt::Key_Enter) << QStringLiteral("\r")
                                               << Qt::KeyboardModifiers(Qt::KeypadModifier) << 13 << QChar();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << nenhum << 27 << QChar();
    // DEL is 127, above the space, so a check for characters below 0x20 alone would let it through
    // as text.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << nenhum << 46 << QChar();
    // Same text as the row above but another code, 8 instead of 46: the key decides, not the text.
    QTest::newRow("DEL 127 no Backspace")
        << int(Qt::Key_Backspace) << QStringLiteral("\x7f") << nenhum << 8 << QChar();
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << nenhum << 9 << QChar();
    QTest::newRow("F5") << int(Qt::Key_F5) << QString() << nenhum << 116 << QChar();
    QTest::newRow("Shift sozinho") << int(Qt::Key_Shift) << QString()
                                   << Qt::KeyboardModifiers(Qt::ShiftModifier) << 16 << QChar();
    // With neither text nor code, both fields stay empty and the event says nothing.
    QTest::newRow("tecla sem codigo") << int(Qt::Key_VolumeUp) << QString() << nenhum << 0 << QChar();
}

void TesteTeclado::traduzirTecla()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(Qt::KeyboardModifiers, modificadores);
    QFETCH(int, key);
    QFETCH(QChar, keyChar);

    // Both fields are compared in every row, so an event that filled Key and KeyChar together
    // would fail.
    const TeclaEvento evento = TraduzirTecla(tecla, texto, modificadores);
    QCOMPARE(evento.Key, key);
    QCOMPARE(evento.KeyChar, keyChar);
}

// Two keys are down at once and each release must find its own press. The first argument, 38 or
// 10, is what ties a release to its press, so both calls must use the same number.
void TesteTeclado::solturaDaOCaractereDoAperto()
{
    MemoriaTeclas memoria;
    memoria.Pressionada(38, TraduzirTecla(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier));
    memoria.Pressionada(10, TraduzirTecla(Qt::Key_1, QStringLiteral("1"), Qt::NoModifier));

    // Shift was let go before A: the release alone would say 'a'.
    const TeclaEvento soltaA = *memoria.Solta(38);
    QCOMPARE(soltaA.KeyChar, QChar(u'A'));
    // A character event keeps Key at 0 on the release too.
    QCOMPARE(soltaA.Key, 0);
    QCOMPARE(memoria.Solta(10)->KeyChar, QChar(u'1'));
}

// A release whose press went to a dialog (Escape or Enter closing it) must not act on the window.
void TesteTeclado::solturaSemApertoOuRepetida()
{
    // An empty memory has nothing to give back, so the result tests false and must be checked
    // before it is dereferenced.
    MemoriaTeclas memoria;
    QVERIFY(!memoria.Solta(56));

    memoria.Pressionada(56, TeclaEvento { 0, QChar(u'B') });
    // The first release takes the stored press with it, which is why the second one below finds
    // nothing.
    QCOMPARE(memoria.Solta(56)->KeyChar, QChar(u'B'));
    QVERIFY(!memoria.Solta(56));
}

// Each row is a hard case for telling a held key from a key struck again. The repeat flag alone
// cannot decide: a scanner's fast digits come flagged, and some true repeats come without the
// flag.
void TesteTeclado::repeticao_data()
{
    // Events of one key as the window system delivers them: P press, R release, lower case when flagged
    // as repeat; each with its time in ms and, after @, the station's clock when it arrived (else the
    // same); F the window losing the keyboard; O another key pressed and let go. soltas: how many of this
    // key's releases reach the station.
    QTest::addColumn<QStringList>("eventos");
    QTest::addColumn<int>("soltas");
    QTest::newRow("um toque") << QStringList { "P0", "R40" } << 1;
    // Only R760 counts. The first flagged release comes 660 ms after the press, a wait that fits
    // auto-repeat.
    QTest::newRow("tecla segurada repete")
        << QStringList { "P0", "r660", "p660", "r700", "p700", "r740", "p740", "R760" } << 1;
    // These pairs are flagged too, but they come 1 ms after a press, too soon for a held key to
    // start repeating. All three releases count.
    QTest::newRow("rajada do leitor do mesmo dígito")
        << QStringList { "P0", "r1", "p1", "r2", "p2", "R3" } << 3;
    // r1 is a real digit. The press at 1 is then held, so r700, 699 ms later, is a repeat, and
    // R720 ends it: two in all.
    QTest::newRow("rajada, depois segurada") << QStringList { "P0", "r1", "p1", "r700", "p700", "R720" } << 2;
    QTest::newRow("soltura sem aperto") << QStringList { "R40" } << 0;
    QTest::newRow("soltura repetida sem aperto") << QStringList { "r700" } << 0;
    QTest::newRow("um aperto, duas solturas") << QStringList { "P0", "R40", "R80" } << 1;
    // Forgetting the press drops the release that follows, as the key was let go while another
    // window had the keyboard.
    QTest::newRow("teclado perdido antes da soltura") << QStringList { "P0", "F", "R40" } << 0;
    QTest::newRow("teclado perdido, depois novo aperto") << QStringList { "P0", "F", "P50", "R90" } << 1;
    QTest::newRow("teclado perdido com a tecla segurada")
        << QStringList { "P0", "r660", "p660", "F", "R700" } << 0;
    // Qt under X leaves some of a held key's repeats unflagged when the press is not yet queued.
    QTest::newRow("tecla segurada, soltura de repetição sem a marca")
        << QStringList { "P0", "r660", "p660", "R700", "p700", "r740", "p740", "R760" } << 1;
    // R700 counts, since nothing yet tells it from a real release. P700 comes at the same instant
    // and so continues the hold, and R740 and R780 must then stay silent.
    QTest::newRow("tecla segurada, repetição inteira sem a marca")
        << QStringList { "P0", "r660", "p660", "R700", "P700", "R740", "P740", "R780" } << 1;
    QTest::newRow("tecla segurada, primeira repetição sem a marca")
        << QStringList { "P0", "R660", "P660", "r700", "p700", "R720" } << 1;
    // X with detectable repeat: presses only, until the key is let go.
    QTest::newRow("tecla segurada, apertos sem solturas")
        << QStringList { "P0", "P660", "P700", "R760" } << 1;
    // Same start as the rows above, but the next press comes 120 ms after R700 instead of at once,
    // so it is a new stroke and R900 counts as well.
    QTest::newRow("segurada, solta, apertada de novo à mão")
        << QStringList { "P0", "r660", "p660", "R700", "P820", "R900" } << 2;
    // The wait is taken from the newest press: r401 is 1 ms after P400 and real, though 401 ms
    // after the first press.
    QTest::newRow("aperto longo, depois uma rajada")
        << QStringList { "P0", "R300", "P400", "r401", "p401", "R402" } << 3;
    // Auto-repeat repeats only the last key pressed: after another key, the same digit is typed anew.
    QTest::newRow("segurada, outra tecla, o mesmo dígito logo depois")
        << QStringList { "P0", "r660", "p660", "R700", "O702", "P704", "R705" } << 2;
    // Qt on Wayland repeats a held key itself, stamping each repeat with the press's time: the arrivals
    // tell the repeat delay. A busy station takes queued events together: their own times tell.
    QTest::newRow("Wayland: tecla segurada, repetições com o instante do aperto")
        << QStringList { "P0", "r0@600", "p0@600", "r0@640", "p0@640", "R720" } << 1;
    // R720 ends the hold and counts. The burst is then stamped like Wayland repeats, each with the
    // press's time, but it also arrives at that instant, so there was no repeat delay and both
    // digits count.
    QTest::newRow("Wayland: segurada, depois \"88\" do leitor num só instante")
        << QStringList { "P0", "r0@600", "p0@600", "R720", "P1000", "r1000", "p1000", "R1000" } << 3;
    QTest::newRow("Wayland: segurada, solta, apertada de novo à mão")
        << QStringList { "P0", "r0@600", "p0@600", "R700", "P820", "R900" } << 2;
    // Only a repeat may stand on the arrivals: a real release carries its own time.
    QTest::newRow("aperto e soltura no mesmo instante, chegados longe um do outro")
        << QStringList { "P0", "R0@300", "P1@301", "R2@302" } << 2;
    // Arrivals are all 1000 and show no wait, but r660's own time is 660 ms after the press, so it
    // is a repeat and only R700 counts.
    QTest::newRow("estação ocupada: tecla segurada, tudo chega junto")
        << QStringList { "P0@1000", "r660@1000", "p660@1000", "R700@1000" } << 1;
    // The opposite case: r1 arrives 500 ms after the press, but its own time says 1 ms. Since that
    // time differs from the press's, it is believed, and both releases count.
    QTest::newRow("estação ocupada: rajada do leitor, o resto chega depois")
        << QStringList { "P0", "r1@500", "p1@500", "R2@500" } << 2;
}

// Replays one row against a fresh memory, so no press leaks from one row into the next.
void TesteTeclado::repeticao()
{
    QFETCH(QStringList, eventos);
    MemoriaTeclas memoria;
    int soltas = 0;
    for (const QString& evento : eventos) {
        const bool repeticao = evento.front().isLower();
        // "r0@600" splits into 0 and 600: the event's own time and its arrival. "F" leaves an
        // empty string, which still splits into one part, so front() is valid and the time reads
        // as 0.
        const QStringList tempos = evento.mid(1).split(QLatin1Char('@'));
        const quint64 instante = tempos.front().toULongLong();
        const MomentoTecla momento { instante, tempos.size() > 1 ? tempos.back().toULongLong() : instante };
        // Must come before the last branch, which treats whatever is left as a release.
        if (evento == QLatin1String("F")) {
            memoria.Esquecer();
        } else if (evento.front() == QLatin1Char('O')) {
            // Another key is stored under 8, apart from the 7 under test, and its release is not
            // counted.
            memoria.Pressionada(8, TeclaEvento { 0, QChar(u'8') }, false, momento);
            memoria.Solta(8, false, momento);
        } else if (evento.front().toUpper() == QLatin1Char('P')) {
            memoria.Pressionada(7, TeclaEvento { 0, QChar(u'0') }, repeticao, momento);
        } else if (memoria.Solta(7, repeticao, momento)) {
            // Reached only when the memory gives the press back; a swallowed repeat or a release
            // without a press adds nothing.
            ++soltas;
        }
    }
    // Compares the count with the row's column named "soltas".
    QTEST(soltas, "soltas");
}

// No window or display is needed, as key events are built by hand. The moc include must stay after
// the class, because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TesteTeclado)
#include "TesteTeclado.moc"
