// The real program with a test block of two instances: blocks in the
// collection, onto the scheme, joined by a plug drag, undone and redone.

#include <QSettings>
#include <QtTest>

#include "hostprocess.h"

class EditorEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void blocksJoinedOnTheScheme();
};

void EditorEndToEnd::blocksJoinedOnTheScheme()
{
    TempAppDir app;
    const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
    QVERIFY(QFile::copy(fixtures + "RY_STDnc.so", app.filePath("RY_STDnc.so")));
    // The compile-and-save engine ends user mode: the program then needs no last scheme.
    QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
    QVERIFY(QFile::copy(fixtures + "fixeditor.so", app.filePath("plugins/fixeditor.so")));
    HostProcess host(app);
    QVERIFY2(host.waitForEventLoop(QStringLiteral("fixeditor.0")), qPrintable(host.messages()));
    QSettings report(app.filePath("reports/fixeditor.0.ini"), QSettings::IniFormat);
    QVERIFY2(report.value("done").toBool(), qPrintable(report.value("failure").toString() + host.messages()));
    QVERIFY(report.value("inCollection").toBool());
    QVERIFY(report.value("hiddenOutsideItsTab").toBool());
    QVERIFY(report.value("visibleInItsTab").toBool());
    QVERIFY(report.value("plugsInCollection").toBool());
    QVERIFY(report.value("onScheme").toBool());
    QVERIFY(report.value("apart").toBool());
    QVERIFY(report.value("plugsShown").toBool());
    QVERIFY(report.value("lineSegments").toInt() >= 1);
    QCOMPARE(report.value("receivedAfterJoin").toInt(), 1);
    QCOMPARE(report.value("receivedAfterUndo").toInt(), 1);
    QCOMPARE(report.value("receivedAfterRedo").toInt(), 2);
}

QTEST_MAIN(EditorEndToEnd)
#include "tst_editor_e2e.moc"
