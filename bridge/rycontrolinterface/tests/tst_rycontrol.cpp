// The program-running block with the real engines in this process: settings
// and their refusals, names and program files, the menu following the
// engine's busy reports, Run and Hold (also Hold before the engine started),
// values through the inputs and outputs, and the library's error texts.

#include <QApplication>
#include <QLibrary>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <cstring>

#include "enginerig.h"
#include "fakeengine.h"
#include "ry/callbacks.h"

Q_DECLARE_METATYPE(char **)

namespace {

class Outputs : public QObject {
    Q_OBJECT

public:
    QVariantList values;
    QStringList pins;

public slots:
    void take(QString pin, QVariant value)
    {
        pins << pin;
        values << value;
    }
};

const char *runText = "Выполнить";

} // namespace

class TstRyControl : public QObject {
    Q_OBJECT

    EngineRig rig;
    QObject *block = nullptr;
    PluginInterface *plugin = nullptr;
    QObject *runner = nullptr;
    QMetaObject::Connection runRoute;

    SEGINTERFACES &descriptor() { return plugin->descriptor; }
    MENUENTRY &menu(int entry) { return descriptor().menu[entry]; }
    QString runEntry() { return QString::fromUtf8(menu(2).text); }

    static bool busy(QObject *engine) { return EngineRig::busy(engine); }
    void compile(const QByteArray &text) { QVERIFY(rig.compile(text)); }

    SettingsList exchange(SettingsList list, QString *key, QString *message)
    {
        return plugin->exchangeSettings(list, message, key);
    }

    // The settings as the block holds them after an exchange, named "prog".
    SettingsList namedSettings(QString *key, QString *message)
    {
        SettingsList list = exchange({}, key, message);
        list[list.indexOfKey("programName")].value = QStringLiteral("prog");
        return exchange(list, key, message);
    }

    void routeRuns(Qt::ConnectionType type)
    {
        disconnect(runRoute);
        runRoute = connect(block, SIGNAL(localMenuRun(QString)), runner, SLOT(compileOrExecute(QString)), type);
    }

    // Runs a program with the given stop handler (which sends 1 on output 0
    // first) and holds it once the program has sent 0.
    void holdIntoTheStopHandler(const QByteArray &onstop, Outputs &outputs)
    {
        compile("uint k0 0;\n" + onstop + "send k0 0;\nloop { delay 1; };\n");
        connect(block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_COMPARE_WITH_TIMEOUT(outputs.values, QVariantList{0}, 10000);
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false));
        QTRY_COMPARE_WITH_TIMEOUT(outputs.values, QVariantList({0, 1}), 10000);
    }

    void hold()
    {
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false));
        QTRY_COMPARE_WITH_TIMEOUT(runEntry(), QString::fromUtf8(runText), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 10000);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<char **>("char**");
        QVERIFY(rig.programs.isValid());
        QVERIFY(rig.load());
        block = rig.block;
        plugin = rig.plugin;
        runner = rig.runner;
        routeRuns(Qt::DirectConnection);
    }

    void settingsRefusals_data()
    {
        QTest::addColumn<QString>("changedKey");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusedKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty program name") << "programName" << "" << "programName"
                                            << "Имя программы не может быть пустым";
        QTest::newRow("output named like a later one") << "KeySignal.2" << "Данные 05" << "KeySignal.4"
                                                       << "Дублирующее или пустое имя выхода\nДанные 05";
        QTest::newRow("empty output name") << "KeySignal.7" << "" << "KeySignal.7"
                                           << "Дублирующее или пустое имя выхода\n\nне";
        QTest::newRow("inputs alike") << "KeySlot.3" << "Данные 01" << "KeySlot.3"
                                      << "Дублирующее или пустое имя входа\nДанные 01";
        QTest::newRow("input named like an output") << "KeySlot.1" << "Данные 16" << "" << "";
    }
    void settingsRefusals()
    {
        QFETCH(QString, changedKey);
        QFETCH(QString, value);
        QFETCH(QString, refusedKey);
        QFETCH(QString, message);
        QString key, text;
        SettingsList list = exchange({}, &key, &text);
        list = exchange(list, &key, &text);
        const auto pinNames = [this] {
            QStringList names;
            for (int row = 0; row < 20; ++row)
                names << QString::fromUtf8(descriptor().sockets[row].caption);
            return names + QStringList(QString::fromUtf8(descriptor().caption));
        };
        const QStringList before = pinNames();
        list[list.indexOfKey(changedKey)].value = value;
        exchange(list, &key, &text);
        QCOMPARE(key, refusedKey);
        QCOMPARE(text.isEmpty(), message.isEmpty());
        QVERIFY2(message.isEmpty() || text.startsWith(message), qPrintable(text));
        // A refused exchange leaves every name as the accepted settings hold it.
        const int row = changedKey.startsWith("KeySlot") ? 16 + changedKey.section('.', 1).toInt() : -1;
        QStringList after = before;
        if (refusedKey.isEmpty() && row >= 0)
            after[row] = value;
        QCOMPARE(pinNames(), after);
        namedSettings(&key, &text);
    }

    void namesAndProgramFiles()
    {
        QSignalSpy variants(block, SIGNAL(changeVariant(QString,QVariant,bool,bool)));
        // The shorter forms of the signal are declared too and carry the same change.
        QSignalSpy threeArguments(block, SIGNAL(changeVariant(QString,QVariant,bool)));
        QSignalSpy twoArguments(block, SIGNAL(changeVariant(QString,QVariant)));
        QVERIFY(threeArguments.isValid() && twoArguments.isValid());
        QMetaObject::invokeMethod(block, "setNameFromFile", Q_ARG(QString, QStringLiteral("/x/другая.1.cp")));
        QCOMPARE(QString::fromUtf8(descriptor().caption), QStringLiteral("другая"));
        QCOMPARE(variants.size(), 1);
        QCOMPARE(variants[0], QVariantList({"programName", QStringLiteral("другая"), true, true}));
        QCOMPARE(twoArguments.size(), 1);
        QCOMPARE(twoArguments[0][0].toString(), QStringLiteral("programName"));
        QMetaObject::invokeMethod(block, "setName", Q_ARG(QString, QStringLiteral("prog")));

        // Debug and run follow the program's files while the block is on the scheme.
        QFile::remove(rig.programs.filePath("prog.0.ry"));
        QFile::remove(rig.programs.filePath("prog.0.cp"));
        QMetaObject::invokeMethod(block, "onScene");
        QVERIFY(menu(1).disabled && menu(2).disabled);
        QFile source(rig.programs.filePath("prog.0.ry"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.close();
        QTRY_VERIFY(!menu(1).disabled && !menu(2).disabled);
        QMetaObject::invokeMethod(block, "offScene");
        QVERIFY(menu(1).disabled && menu(2).disabled);
        QMetaObject::invokeMethod(block, "onScene");
        QVERIFY(!menu(1).disabled && !menu(2).disabled);

        // A new name looks for that name's files at once: no files, nothing to run.
        QMetaObject::invokeMethod(block, "setNameFromFile", Q_ARG(QString, QStringLiteral("безфайлов")));
        QVERIFY(menu(1).disabled && menu(2).disabled);
        QMetaObject::invokeMethod(block, "setName", Q_ARG(QString, QStringLiteral("prog")));
        QVERIFY(!menu(1).disabled && !menu(2).disabled);
    }

    // Run and Hold through turnMeOn: the menu follows the engine's reports.
    void runAndHold()
    {
        compile("int n;\nloop { n = (n + 1); };\n");
        QSignalSpy reports(block, SIGNAL(busyPlugin(QString,QString,int)));
        QSignalSpy extenders(block, SIGNAL(turnOnOffExtenders(bool)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QCOMPARE(runEntry(), QStringLiteral("Остановить"));
        QVERIFY(menu(1).disabled);
        QVERIFY(busy(runner));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true)); // running already: nothing
        hold();
        QVERIFY(!menu(1).disabled && !menu(2).disabled);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[0], QVariantList({"rycontrolinterface.0", "Выполняется", 4}));
        QCOMPARE(reports[1][2].toInt(), 0);
        QCOMPARE(extenders.size(), 2);
        QCOMPARE(extenders[1][0].toBool(), false);
    }

    // Hold while the run is requested but the engine has not started it yet.
    void holdBeforeTheEngineStarts()
    {
        compile("int n;\nloop { n = (n + 1); };\n");
        routeRuns(Qt::QueuedConnection);
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QCOMPARE(runEntry(), QString::fromUtf8(runText));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(busy(runner), 5000); // the queued request starts the program...
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 5000); // ...which stops by itself
        QTRY_COMPARE(runEntry(), QString::fromUtf8(runText));
        routeRuns(Qt::DirectConnection);
    }

    // Values keep their types on the way through; a type a program cannot take
    // is dropped without waking it.
    void valuesThroughThePins()
    {
        compile("int i;\nfloat f;\nstr s;\nbool b;\nuint k0 0;\nuint k1 1;\nuint k2 2;\nuint k3 3;\n"
                "oninput k0 { getinput i; send k0 i; };\noninput k1 { getinput f; send k0 f; };\n"
                "oninput k2 { getinput s; send k0 s; };\noninput k3 { getinput b; send k0 b; };\n"
                "loop { delay 1; };\n");
        Outputs outputs;
        connect(block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY(busy(runner));
        QTest::qWait(50);
        const auto in = [this](const char *slot, const QVariant &value) {
            QMetaObject::invokeMethod(block, slot, Q_ARG(QString, QStringLiteral("pin")), Q_ARG(QVariant, value));
        };
        in("universalIn01", QPointF(1, 2));
        in("universalIn01", 5);
        in("universalIn02", 0.1);
        in("universalIn03", QStringLiteral("Привет"));
        in("universalIn04", true);
        in("universalIn01", -7);
        QTRY_COMPARE_WITH_TIMEOUT(outputs.values.size(), 5, 10000);
        QCOMPARE(outputs.values, QVariantList({5, 0.1, QStringLiteral("Привет"), true, -7}));
        QCOMPARE(outputs.values[1].metaType().id(), QMetaType::Double);
        QCOMPARE(outputs.pins.first(), QStringLiteral("prog.0"));
        hold();
    }

    // A failing library operation reports the text of its own table, which ends with a null entry.
    void libraryErrorTexts()
    {
        compile("uint k 16;\nsend k 1;\n");
        connect(runner, SIGNAL(runtimeErrorMessage(QString,unsigned int,char**)), this,
                SLOT(takeError(QString,unsigned int,char**)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
        QCOMPARE(errors.first(), QStringLiteral("1:Попытка передачи через несуществующий выход"));
        QTRY_COMPARE(runEntry(), QString::fromUtf8(runText));
    }

    // The control library's operations, one program each: what it sends on
    // output 1 for the values fed to it, and the library error it ends with.
    void libraryOperations_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QVariantList>("inputs"); // pairs: input number, value
        QTest::addColumn<QVariantList>("sent");
        QTest::addColumn<int>("error");
        const QByteArray k = "uint k0 0;\n";
        QTest::newRow("output alone sends nothing") << k + "send k0;\nsend k0 1;\n" << QVariantList() << QVariantList{1} << 0;
        QTest::newRow("array element by element")
            << k + "int a[3];\ndata a 4 5 6;\nsend k0 a 7;\n" << QVariantList() << QVariantList{4, 5, 6, 7} << 0;
        QTest::newRow("block value after a sent one")
            << k + "block h { };\nsend k0 1 h 2;\n" << QVariantList() << QVariantList{1} << 4;
        QTest::newRow("no output 16") << QByteArray("uint k 16;\nsend k 1;\n") << QVariantList() << QVariantList() << 1;
        QTest::newRow("no input 4") << QByteArray("uint k 4;\noninput k;\n") << QVariantList() << QVariantList() << 2;
        QTest::newRow("sender and input number")
            << k + "int v;\nstr who;\nuint n;\nn = (getinput v who);\nsend k0 n who v;\n"
            << QVariantList{3, 42} << QVariantList{3u, QStringLiteral("Отправитель"), 42} << 0;
        // hasdata tells whether a value arrived since the last getinput started:
        // the one getinput waited for, but not one that was waiting already.
        QTest::newRow("hasdata")
            << k + "int v;\nbool h;\ngetinput v;\nh = (hasdata);\nsend k0 h;\ndelay 500;\n"
                   "getinput v;\nh = (hasdata);\nsend k0 h;\n"
            << QVariantList{0, 1, 0, 2} << QVariantList{true, false} << 0;
        // Programs name pins in the national 8-bit encoding.
        const QString byName = QStringLiteral("send \"Данные 01\" 5;\n");
        QTest::newRow("output by its name") << QTextCodec::codecForName("windows-1251")->fromUnicode(byName)
                                            << QVariantList() << QVariantList{5} << 0;
        QTest::newRow("name in another encoding") << byName.toUtf8() << QVariantList() << QVariantList() << 1;
        QTest::newRow("long text keeps 1023 bytes")
            << k + "str s;\ngetinput s;\nsend k0 s;\n" << QVariantList{2, QString(2000, QLatin1Char('x'))}
            << QVariantList{QString(1023, QLatin1Char('x'))} << 0;
    }
    void libraryOperations()
    {
        QFETCH(QByteArray, program);
        QFETCH(QVariantList, inputs);
        QFETCH(QVariantList, sent);
        QFETCH(int, error);
        runProgram(program, inputs, sent, error);
    }

    // A handler registered after a value reached its input takes that value,
    // but never one an earlier run left untaken.
    void lateHandlerTakesTheWaitingValueOfThisRun()
    {
        const QByteArray late = "uint k0 0;\nint v;\ndelay 300;\noninput k0 { getinput v; send k0 v; };\ndelay 300;\n";
        runProgram(late, {0, 7}, {7}, 0);
        runProgram("uint k0 0;\nbool h;\nsend k0 0;\ndelay 300;\nh = (hasdata);\nsend k0 h;\n", {0, 8}, {0, true},
                   0); // the value arrives and stays untaken
        runProgram("uint k0 0;\noninput k0 { send k0 99; };\nsend k0 1;\ndelay 100;\nsend k0 2;\n", {}, {1, 2}, 0);
    }

    // Nothing of a held run reaches the next: neither the input handler it
    // had posted when it was held, nor the value it left untaken, which
    // hasdata does not report.
    void nothingOfAHeldRunReachesTheNext()
    {
        const QByteArray slowHandler = "uint k0 0;\nint v;\nsend k0 0;\n"
                                       "oninput k0 { getinput v; send k0 v; delay 400; };\nloop { delay 2; };\n";
        // The first value's handler runs; the second's is posted meanwhile.
        runHeld(slowHandler, {1, 2}, {0, 1});
        QVERIFY(!QTest::currentTestFailed());
        runProgram("uint k0 0;\nsend k0 5;\ndelay 50;\nsend k0 6;\n", {}, {5, 6}, 0);
        QVERIFY(!QTest::currentTestFailed());
        // The same program again: its main loop runs at once (no stale handler
        // waiting in getinput), and a value sent now is echoed.
        runHeld(slowHandler, {3}, {0, 3});
        QVERIFY(!QTest::currentTestFailed());

        const QByteArray untaken = "uint k0 0;\nsend k0 0;\nloop { delay 2; };\n";
        runHeld(untaken, {7}, {0});
        QVERIFY(!QTest::currentTestFailed());
        runProgram("uint k0 0;\nbool h;\nh = (hasdata);\nsend k0 h;\n", {}, {false}, 0);
    }

    // The stop being handled, asked for again while the stop handler runs
    // (the debugger's stop; the block leaving the scheme right after the
    // switch-off, as at shutdown), lets the handler finish, and the blocks
    // the program uses are not switched off again meanwhile.
    void stopHandlerRunsToItsEnd_data()
    {
        QTest::addColumn<bool>("leavingTheScheme");
        QTest::newRow("released again") << false;
        QTest::newRow("held while leaving the scheme") << true;
    }
    void stopHandlerRunsToItsEnd()
    {
        QFETCH(bool, leavingTheScheme);
        QMetaObject::invokeMethod(block, "onScene");
        const auto onScheme = qScopeGuard([this] { QMetaObject::invokeMethod(block, "onScene"); });
        Outputs outputs;
        QSignalSpy extenders(block, SIGNAL(turnOnOffExtenders(bool)));
        holdIntoTheStopHandler("onstop { send k0 1; delay 300; send k0 2; };\n", outputs);
        if (leavingTheScheme) {
            QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false));
            QMetaObject::invokeMethod(block, "offScene");
        } else {
            QMetaObject::invokeMethod(block, "releaseSemaphores");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 10000);
        QTRY_COMPARE(outputs.values, QVariantList({0, 1, 2}));
        QTRY_COMPARE(runEntry(), QString::fromUtf8(runText));
        QCOMPARE(extenders.size(), 2);
        QCOMPARE(extenders[1][0].toBool(), false);
    }

    // A new stop asked for while the stop handler runs (a second Hold, the
    // menu's stop entry) ends a handler that would never end by itself; the
    // program runs again after it.
    void newStopEndsTheStopHandler_data()
    {
        QTest::addColumn<bool>("fromTheMenu");
        QTest::newRow("second Hold") << false;
        QTest::newRow("menu's stop entry") << true;
    }
    void newStopEndsTheStopHandler()
    {
        QFETCH(bool, fromTheMenu);
        QMetaObject::invokeMethod(block, "onScene");
        Outputs outputs;
        holdIntoTheStopHandler("onstop { send k0 1; loop { delay 50; }; };\n", outputs);
        QTest::qWait(200);
        QVERIFY(busy(runner));
        if (fromTheMenu)
            QMetaObject::invokeMethod(block, "on_localMenuRun");
        else
            QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 1000);
        QTRY_COMPARE(runEntry(), QString::fromUtf8(runText));
        runProgram("uint k0 0;\nsend k0 5;\n", {}, {5}, 0);
    }

    // No value comes to a held run: getinput in the stop handler ends the
    // run, where a loop around it would go on without end.
    void getinputInTheStopHandlerEndsTheRun()
    {
        compile("uint k0 0;\nint v;\nonstop { send k0 1; loop { getinput v; send k0 2; }; };\nsend k0 0;\n"
                "loop { delay 1; };\n");
        Outputs outputs;
        connect(block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_COMPARE_WITH_TIMEOUT(outputs.values, QVariantList{0}, 10000);
        hold();
        QCOMPARE(outputs.values, QVariantList({0, 1}));
    }

    // The program's own stop in its stop handler ends the run at once.
    void ownStopEndsTheStopHandler()
    {
        runProgram("uint k0 0;\nonstop { send k0 1; stop; send k0 2; };\nstop;\nsend k0 3;\n", {}, {1}, 0);
    }

    // A value waiting at another input is not taken by a handler registered late.
    void lateHandlerLeavesAnotherInputsValue()
    {
        runProgram("uint k0 0;\ndelay 300;\noninput k0 { send k0 99; };\ndelay 300;\nsend k0 1;\n", {1, 5}, {1}, 0);
    }

    // Unsigned values reach a program as uint, also where an int cannot hold them.
    void unsignedValuesArriveAsUint()
    {
        runProgram("uint k0 0;\nstr s;\ngetinput s;\nsend k0 s;\n", {0, 4000000000u}, {QStringLiteral("4000000000")}, 0);
    }

    // A pin renamed through its slot is the name a program finds at once.
    void renamedPinIsFoundByName()
    {
        QMetaObject::invokeMethod(block, "setSignalName", Q_ARG(int, 0), Q_ARG(QString, QStringLiteral("Выход")));
        QCOMPARE(QString::fromUtf8(descriptor().sockets[0].caption), QStringLiteral("Выход"));
        runProgram(QTextCodec::codecForName("windows-1251")->fromUnicode(QStringLiteral("send \"Выход\" 5;\n")), {}, {5}, 0);
        QMetaObject::invokeMethod(block, "setSignalName", Q_ARG(int, 0), Q_ARG(QString, QStringLiteral("Данные 01")));
    }

    // Texts cross the program's edge with one codec both ways: the national
    // codec when it is single-byte, else windows-1251, the encoding of Ry
    // sources. A received text echoed back arrives unchanged, and so does a
    // literal of the program, its pin names and its sender names.
    void textsCrossWithOneCodec_data()
    {
        QTest::addColumn<QByteArray>("national");
        QTest::addColumn<QByteArray>("programCodec");
        QTest::addColumn<QString>("text");
        const QString all = QStringLiteral("Её ё № «» Привет");
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("windows-1251") << all;
        QTest::newRow("windows-1251") << QByteArray("windows-1251") << QByteArray("windows-1251") << all;
        QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("KOI8-R") << QStringLiteral("Её ё Привет");
        QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("windows-1251") << all;
    }
    void textsCrossWithOneCodec()
    {
        QFETCH(QByteArray, national);
        QFETCH(QByteArray, programCodec);
        QFETCH(QString, text);
        setNationalCodec(national);
        const auto restore = qScopeGuard([this] { setNationalCodec("windows-1251"); });
        const QString program = QStringLiteral("str s;\nstr who;\ngetinput s who;\nsend \"Данные 01\" s who \"") +
                                text + QStringLiteral("\";\n");
        runProgram(QTextCodec::codecForName(programCodec)->fromUnicode(program), {0, text},
                   {text, QStringLiteral("Отправитель"), text}, 0);
    }

    // The engine's notice of a program file it cannot load names the file as
    // it lies on disk, though the program's own texts are windows-1251.
    void missingProgramIsNamedReadably()
    {
        QSignalSpy printed(runner, SIGNAL(programNormalMessage(QString)));
        const QString missing = QStringLiteral("Программа.0.cp");
        QVERIFY(QMetaObject::invokeMethod(runner, "compileOrExecute", Q_ARG(QString, missing)));
        QTRY_VERIFY_WITH_TIMEOUT(!printed.isEmpty() && !busy(runner), 10000);
        QString text;
        for (const QList<QVariant> &call : printed)
            text += call.first().toString();
        QVERIFY2(text.contains(QStringLiteral("File: ") + missing), qPrintable(text));
    }

private:
    // As the host does: the codec is taken up when the block is given its program name.
    void setNationalCodec(const QByteArray &name)
    {
        rig.plugin->codecName = name;
        QString key, message;
        SettingsList list = rig.plugin->exchangeSettings({}, &message, &key);
        list[list.indexOfKey("programName")].value = QStringLiteral("prog");
        rig.plugin->exchangeSettings(list, &message, &key);
    }

    // Runs program until it has sent its first value, feeds it inputs on
    // input 1, waits until it has sent `sent` and holds it.
    void runHeld(const QByteArray &program, const QVariantList &inputs, const QVariantList &sent)
    {
        compile(program);
        Outputs outputs;
        connect(block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(!outputs.values.isEmpty(), 10000);
        for (const QVariant &value : inputs) {
            QMetaObject::invokeMethod(block, "universalIn01", Q_ARG(QString, QStringLiteral("Отправитель")),
                                      Q_ARG(QVariant, value));
            QTest::qWait(50);
        }
        QTRY_COMPARE_WITH_TIMEOUT(outputs.values, sent, 10000);
        hold();
    }

    void runProgram(const QByteArray &program, const QVariantList &inputs, const QVariantList &sent, int error)
    {
        compile(program);
        Outputs outputs;
        connect(block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));
        errors.clear();
        connect(runner, SIGNAL(runtimeErrorMessage(QString,unsigned int,char**)), this,
                SLOT(takeError(QString,unsigned int,char**)), Qt::UniqueConnection);
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY(busy(runner) || !errors.isEmpty() || outputs.values.size() == sent.size());
        static const char *inputSlots[] = {"universalIn01", "universalIn02", "universalIn03", "universalIn04"};
        for (int i = 0; i + 1 < inputs.size(); i += 2) {
            QTest::qWait(30);
            QMetaObject::invokeMethod(block, inputSlots[inputs[i].toInt()], Q_ARG(QString, QStringLiteral("Отправитель")),
                                      Q_ARG(QVariant, inputs[i + 1]));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 10000);
        QTRY_COMPARE(outputs.values, sent);
        QCOMPARE(errors.isEmpty() ? 0 : errors.first().section(':', 0, 0).toInt(), error);
        QTRY_COMPARE(runEntry(), QString::fromUtf8(runText));
    }

private slots:
    // With "turnOnlyFromSignal" only the on/off pin switches the block.
    void onlyThePinSwitches()
    {
        compile("int n;\nloop { n = (n + 1); };\n");
        QString key, message;
        SettingsList list = namedSettings(&key, &message);
        list[list.indexOfKey("turnOnlyFromSignal")].value = true;
        exchange(list, &key, &message);
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QCOMPARE(runEntry(), QString::fromUtf8(runText));
        QVERIFY(!busy(runner));
        const auto pin = [this](bool on) {
            QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(QString, QString()), Q_ARG(QVariant, on));
        };
        pin(true);
        QVERIFY(busy(runner));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, false)); // the scheme's Hold: ignored
        QTest::qWait(50);
        QVERIFY(busy(runner));
        pin(false);
        QTRY_VERIFY_WITH_TIMEOUT(!busy(runner), 10000);
        list[list.indexOfKey("turnOnlyFromSignal")].value = false;
        exchange(list, &key, &message);
    }

    // Values reach the library copy of the engine whose window is open: the
    // processor's, or the debugger's while its window is open. The block keeps
    // both sets of entries through settings exchanges; Run goes to the debugger then.
    void debuggerTakesTheEntriesWhileOpen()
    {
        RyControlTable &table = *static_cast<RyControlTable *>(descriptor().callbacks);
        const RyControlReceive processor = table.receive;
        QVERIFY(processor);
        QMetaObject::invokeMethod(block, "on_localMenuDebug");

        // A debugger's engine binds its own copy of the library to the block.
        const QString copy = rig.programs.filePath("copies/ry_controlinterface.debugger.so");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/ryext/ry_controlinterface.so", copy));
        QLibrary debuggerLibrary(copy);
        auto init = reinterpret_cast<RyDynamicSegmentInit>(debuggerLibrary.resolve("_ry_dynseginit"));
        QVERIFY(init);
        FakeEngine debuggerEngine;
        initialiseLibrary(init, debuggerEngine, static_cast<void **>(descriptor().callbacks));
        const RyControlReceive debugger = table.receive;
        QVERIFY(debugger && debugger != processor);

        const QString program = QStringLiteral("prog.0.cp");
        QMetaObject::invokeMethod(block, "debuggerWindowOpen", Q_ARG(QString, program), Q_ARG(bool, true));
        QVERIFY(menu(2).disabled);
        QSignalSpy forwarded(block, SIGNAL(startStopDebugger(QString,bool)));
        QMetaObject::invokeMethod(block, "turnMeOn", Q_ARG(bool, true));
        QCOMPARE(forwarded.size(), 1);
        QCOMPARE(forwarded[0], QVariantList({program, true}));
        QVERIFY(!busy(runner));

        QMetaObject::invokeMethod(block, "debuggerWindowOpen", Q_ARG(QString, program), Q_ARG(bool, false));
        QVERIFY(table.receive == processor);
        QString key, message;
        namedSettings(&key, &message);
        QMetaObject::invokeMethod(block, "debuggerWindowOpen", Q_ARG(QString, program), Q_ARG(bool, true));
        QVERIFY(table.receive == debugger);
        QVERIFY(table.stop_notify);
        QMetaObject::invokeMethod(block, "debuggerWindowOpen", Q_ARG(QString, program), Q_ARG(bool, false));
        QVERIFY(table.receive == processor);
        QVERIFY(!menu(2).disabled);
    }

public slots:
    void takeError(QString, unsigned int code, char **messages)
    {
        const char *text = ry_library_message(messages, int(code));
        errors << QString::number(code) + ":" + QString::fromUtf8(text ? text : "") +
                      (ry_library_message(messages, 5) ? " (table not ended)" : "");
    }

private:
    QStringList errors;
};

QTEST_MAIN(TstRyControl)
#include "tst_rycontrol.moc"
