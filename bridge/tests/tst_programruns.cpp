// Runs of a program-running block end cleanly in the real program: nothing of
// one run reaches the next through many Holds and Runs, and the program's stop
// handler runs at every shutdown.
//
// Each case runs a short series by default; longer ones are asked for with
//     tst_programruns --cycles N --shutdowns N [QtTest arguments]

#include <QFile>
#include <QSettings>
#include <QTest>

#include "appinstall.h"

namespace {

int soakCycles = 100;
int shutdowns = 15;

QByteArray connection(const char *signal, const char *receiver, const char *slot)
{
    return QByteArray("  <signal name=\"2") + signal + "(QString,QVariant)\">\n   <receiver recname=\"" + receiver +
           "\" instance=\"0\" xpos=\"400\" ypos=\"100\" slot=\"" + slot + "(QString,QVariant)\"/>\n  </signal>\n";
}

QByteArray scheme(const QByteArray &blocks)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n" + blocks +
           "</vorel11scheme>\n";
}

QByteArray block(const char *segname, int x, const QByteArray &connections = {})
{
    return QByteArray(" <interfaces segname=\"") + segname + "\" instance=\"0\" xpos=\"" + QByteArray::number(x) +
           "\" ypos=\"100\">\n" + connections + " </interfaces>\n";
}

QString report(const TempAppDir &app, const QString &key)
{
    return QSettings(app.filePath("reports/fixprogramsoak.0.ini"), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TstProgramRuns : public QObject {
    Q_OBJECT

private slots:
    void holdAndRunAgainAndAgain();
    void everyShutdownRunsTheStopHandler();
};

// A driver feeds the block's two inputs all the time while it holds and runs
// the scheme, switching the program between two every other cycle; it checks
// each echo against the run it belongs to and each run's start and stop reports.
void TstProgramRuns::holdAndRunAgainAndAgain()
{
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so"}, {"rycontrolinterface.so"});
    copyInto(app, fixtures + "fixprogramsoak.so", QStringLiteral("plugins/fixprogramsoak.so"));
    // The driver's first program (it writes the second itself).
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
              "uint in0 0;\nuint in1 1;\nuint out0 0;\nuint out1 1;\nint v;\nint w;\n"
              "onstop { send out1 2; };\nsend out1 1;\n"
              "oninput in0 { getinput v; send out0 v; };\noninput in1 { getinput w; send out0 w; };\n"
              "loop { delay 1; };\n");
    installAutoRunScheme(
        app, "soak",
        scheme(block("fixprogramsoak", 100,
                     connection("feedFirst", "rycontrolinterface", "universalIn01") +
                         connection("feedSecond", "rycontrolinterface", "universalIn02")) +
               block("rycontrolinterface", 400,
                     connection("universalOut01", "fixprogramsoak", "echo") +
                         connection("universalOut02", "fixprogramsoak", "marker"))));

    QProcessEnvironment cycles;
    cycles.insert("FIXPROGRAMSOAK_CYCLES", QString::number(soakCycles));
    const AppRun r = app.run(cycles, 60000 + 500 * soakCycles);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(report(app, "faults").isEmpty(), qPrintable(report(app, "faults")));
    QCOMPARE(report(app, "cycles").toInt(), soakCycles);
    QCOMPARE(report(app, "starts").toInt(), soakCycles);
    QCOMPARE(report(app, "stops").toInt(), soakCycles);
    QVERIFY(report(app, "echoes").toLongLong() > 0);
    QVERIFY2(!r.messages.contains("Critical") && !r.messages.contains("Warning"), qPrintable(r.messages));
}

// A looping program asks the instrument panel to end the program; the shutdown
// stops it, and its stop handler writes its line every time, also after the
// further stops of the shutdown have come while it runs.
void TstProgramRuns::everyShutdownRunsTheStopHandler()
{
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so"}, {"rycontrolinterface.so", "panelboard.so"});
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
              "uint out0 0;\nuint yes 1;\nonstop { delay 100; fileputs \"onstop.txt\" \"onstop\"; };\n"
              "loop { send out0 yes; delay 1; };\n");
    installAutoRunScheme(app, "ends",
                         scheme(block("rycontrolinterface", 100,
                                      connection("universalOut01", "panelboard", "exitApplication")) +
                                block("panelboard", 400)));
    const QString lines = app.filePath("onstop.txt");
    for (int run = 1; run <= shutdowns; ++run) {
        QFile::remove(lines);
        const AppRun r = app.run({}, 60000);
        QVERIFY2(r.finished, qPrintable(QStringLiteral("shutdown %1: %2").arg(run).arg(r.messages)));
        QCOMPARE(r.exitCode, 0);
        QFile written(lines);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("shutdown %1 without onstop").arg(run)));
        QCOMPARE(written.readAll(), QByteArray("onstop "));
    }
}

namespace {

// Takes "--cycles N" and "--shutdowns N" out of the arguments.
QStringList takeCounts(int argc, char **argv)
{
    QStringList rest;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if ((a == "--cycles" || a == "--shutdowns") && i + 1 < argc) {
            (a == "--cycles" ? soakCycles : shutdowns) = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
            continue;
        }
        rest << a;
    }
    return rest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TstProgramRuns test;
    return QTest::qExec(&test, takeCounts(argc, argv));
}

#include "tst_programruns.moc"
