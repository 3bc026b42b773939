/*
 * Checks, row by row, which Qt log messages ::AvisoDoDriverSql marks to be discarded, given a
 * message type, a category and the text. The data method fills the table, and Qt Test then runs
 * the test method once per row. Rows cover both outcomes, so a filter that drops too much fails as
 * surely as one that drops too little.
 */
#include "store/AvisosDriver.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TesteAvisosDriver : public QObject {
    Q_OBJECT

private slots:
    void avisoDoDriverSql_data();
    void avisoDoDriverSql();
};

void TesteAvisosDriver::avisoDoDriverSql_data()
{
    // Each column is fetched by this name and exact type; the message type is held as int and cast
    // back to QtMsgType at the call.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QByteArray>("categoria");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("descartado");

    // As QODBC prints them: streamed (in quotes) with the driver's diagnostics, or plain.
    QTest::newRow("exec que falhou") << int(QtWarningMsg) << QByteArray("default")
                                     << u"\"QODBCResult::exec: Unable to execute statement\" \tError: "
                                        "\"[FreeTDS][SQL Server]Timeout expired\""_s
                                     << true;
    QTest::newRow("sem aspas") << int(QtWarningMsg) << QByteArray("default")
                               << u"QODBCDriver::commitTransaction: Database not open"_s << true;
    QTest::newRow("SQLite") << int(QtWarningMsg) << QByteArray("default")
                            << u"QSQLITE: unable to open database"_s << true;
    QTest::newRow("categoria do módulo")
        << int(QtDebugMsg) << QByteArray("qt.sql.odbc") << u"Unable to connect"_s << true;
    QTest::newRow("outro aviso") << int(QtWarningMsg) << QByteArray("default")
                                 << u"QWidget::setLayout: Attempting to set QLayout"_s << false;
    QTest::newRow("outra categoria") << int(QtWarningMsg) << QByteArray("qt.qpa.xcb") << u"no meio: QODBC"_s
                                     << false;
    // A critical message is kept even in the category whose debug message is dropped above.
    QTest::newRow("crítica do driver")
        << int(QtCriticalMsg) << QByteArray("qt.sql.odbc") << u"QODBCResult::exec"_s << false;
    QTest::newRow("sem categoria") << int(QtWarningMsg) << QByteArray() << u"Texto \"QODBC\""_s << false;
}

void TesteAvisosDriver::avisoDoDriverSql()
{
    QFETCH(int, tipo);
    QFETCH(QByteArray, categoria);
    QFETCH(QString, mensagem);
    QFETCH(bool, descartado);
    // constData() of a null array points to an empty string, so the null case has to be turned
    // into nullptr by hand.
    QCOMPARE(
        ::AvisoDoDriverSql(QtMsgType(tipo), categoria.isNull() ? nullptr : categoria.constData(), mensagem),
        descartado);
}

QTEST_GUILESS_MAIN(TesteAvisosDriver)
#include "TesteAvisosDriver.moc"
