// The real engine modules loaded as the host loads them: compiling through
// RY_STD, running through RY_STDnc on its thread, stopping, two engines at
// once from module copies, and the extension libraries of testbin/ryext.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "plugincontract.h"
#include "ry/records.h"

namespace {

// The host's registry of extension-library files: one for the process, as
// every engine module of the process shares the loaded libraries.
QMap<QString, SEGINTERFACES *> &libraryRegistry()
{
    // A function-local static, so the map is built on first use and persists across all test
    // functions; a file name stays registered with the owner descriptor passed by the first engine
    // that reported it.
    static QMap<QString, SEGINTERFACES *> registry;
    return registry;
}

// Written by the extension callbacks and read by the test; atomic because the callbacks may run on
// an engine's run thread while the test thread reads them.
std::atomic<uint32_t> blockReceived{0}, ownerReceived{0};
void blockCallback(uint32_t value) { blockReceived = value; }
void ownerCallback(uint32_t value) { ownerReceived = value; }
// One-slot callback tables handed to the served and owner descriptors; extensionsBindToTheirBlocks
// expects extcall.ry's `extsend 42` to arrive through blockTable and `ctlsend 7` through
// ownerTable.
void *blockTable[] = {reinterpret_cast<void *>(blockCallback)};
void *ownerTable[] = {reinterpret_cast<void *>(ownerCallback)};

// Sources written into programsDir by initTestCase; all but broken.ry are compiled there, and
// broken.ry is kept for the compile-error test. fails.ry prints "before" and then divides by zero,
// and endless.ry prints "started" before looping, so the stop tests know it is running.
const QMap<QString, QByteArray> programs = {
    {"hello.ry", "str name \"Ry\";\nputs \"Hello,\" name;\n"},
    {"fails.ry", "int x 10;\nint zero;\nputs \"before\";\nx = (x / zero);\nputs \"never\";\n"},
    {"endless.ry", "int n;\nputs \"started\";\nloop { n = (n + 1); };\n"},
    {"extcall.ry", "extsend 42;\nctlsend 7;\nputs \"called\";\n"},
    {"broken.ry", "int x;\nnosuchoperation x;\n"},
    // the handler prints, and the texts it makes clear the error code
    {"handled.ry", "int x 10;\nint zero;\nonerror { puts \"handled\"; str s \"code\"; puts s (str (errorcode)); };\n"
                   "x = (x / zero);\n"},
};

// Reads the third IamBusy argument of the latest report, or -1 before any report, so a wait for 0
// cannot pass early. Example: reports with states 4 then 0 give 0.
int lastBusyState(const QSignalSpy &busy) { return busy.isEmpty() ? -1 : busy.last().at(2).toInt(); }

// Concatenates the first argument of every emission in order, so a search such as "Hello, Ry"
// still matches when the text arrives over several signals.
QString joined(const QSignalSpy &spy)
{
    QString all;
    for (const QList<QVariant> &arguments : spy)
        all += arguments.at(0).toString();
    return all;
}

} // namespace

// What the engines use of the host window.
class TestHost : public QObject {
    Q_OBJECT

public:
    // Counts clearUserMode calls. initTestCase expects 1 after loading the compiler, and
    // runOutputAndErrorsOnTheirRows still expects 1 after loading a runner.
    int userModeCleared = 0;

public slots:
    void clearUserMode() { ++userModeCleared; }
    // The first caller for a name registers its owner and gets false; every later caller gets
    // true. The registry is never cleared, so this holds across all test functions.
    bool wasRyLibLoaded(QString name, SEGINTERFACES *owner)
    {
        if (libraryRegistry().contains(name))
            return true;
        libraryRegistry().insert(name, owner);
        return false;
    }
};

// The program-running block that owns an engine, and a block an extension serves.
class OwnerBlock : public QObject {
    Q_OBJECT
signals:
    // Emitted directly by extensionsBindToTheirBlocks; it reaches ServedBlock::turnMeOn only if
    // loading an engine connected the two blocks.
    void turnOnOffExtenders(bool on);
};

class ServedBlock : public QObject {
    Q_OBJECT
public:
    // Each on/off value received, in arrival order.
    QList<bool> turns;
public slots:
    void turnMeOn(bool on) { turns.append(on); }
};

// Both members are null when the module copy or the plugin cast fails. When initPlugin refuses,
// only the descriptor is null, as in noCopyDirectoryNoEngine.
struct Engine {
    QObject *object = nullptr;
    SEGINTERFACES *descriptor = nullptr;
};

// Slots run in declaration order. initTestCase compiles the programs that later tests run, and
// extensionsBindToTheirBlocks runs first so that its owned engine gets the extension copies
// numbered 0.
class TstEngineTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void extensionsBindToTheirBlocks();
    void compilerAnswersTablesAndToolTips();
    void toolTipsOfEveryParameterKind_data();
    void toolTipsOfEveryParameterKind();
    void compileMessagesReachTheEditorRow();
    void runOutputAndErrorsOnTheirRows();
    void secondRunIsRefused();
    void stopEndsAnEndlessProgramWithOnePluginDead();
    void stopWhileIdleUnloadsAtOnce();
    void twoEnginesRunAtOnce();
    void noCopyDirectoryNoEngine();

private:
    // An empty copiesPath means the shared copies directory.
    Engine load(const QString &module, SEGINTERFACES *owner, const QString &copiesPath = QString());
    void compile(const QString &source);
    // Runs a program to its end; the spies are on the engine's two message rows.
    void runToEnd(const Engine &engine, const QString &program);

    // modules holds the numbered module copies, programsDir the sources and compiled programs, and
    // copies the copied extension libraries.
    QTemporaryDir modules, programsDir, copies;
    TestHost host;
    InterfaceList interfaces;
    // Shared by all loads so every module copy gets a distinct file name.
    int copyCount = 0;
    Engine compiler;
    OwnerBlock ownerObject;
    ServedBlock servedObject;
    // Zero-initialised, then filled in by initTestCase.
    SEGINTERFACES owner{}, served{};
};

// Each engine comes from its own numbered copy of the module, as the host
// loads one module per user, so that no two share engine state.
Engine TstEngineTools::load(const QString &module, SEGINTERFACES *engineOwner, const QString &copiesPath)
{
    // The counter numbers copies across modules. For example, RY_STD as the first load gives
    // RY_STD.0.so and the next RY_STDnc load gives RY_STDnc.1.so, so QFile::copy never meets an
    // existing target.
    const QString copy = modules.filePath(module + QLatin1Char('.') + QString::number(copyCount++) + ".so");
    if (!QFile::copy(QStringLiteral(VOREL_APP_DIR "/") + module + ".so", copy))
        return {};
    // The loader is parented to the test object and never unloaded, so the module stays loaded for
    // the rest of the run.
    auto *loader = new QPluginLoader(copy, this);
    QObject *root = loader->instance();
    auto *tool = qobject_cast<RY_QEL_interface *>(root);
    if (!tool)
        return {};
    // The settings and programs paths are separate QStrings because initPlugin takes them by
    // pointer. Both name programsDir.
    QString settings = programsDir.path(), programsPath = programsDir.path();
    QString copiesDirectory = copiesPath.isEmpty() ? copies.path() : copiesPath;
    SEGINTERFACES *d = tool->initPlugin(qobject_cast<QApplication *>(qApp), &host, &interfaces, engineOwner,
                                        &settings, &programsPath, &copiesDirectory);
    // A null descriptor is not added to the list, so an engine that refused cannot affect the
    // numbering of later engines.
    if (d) {
        // numbered per segment name in load order, as the host numbers them
        d->instance = 0;
        for (const SEGINTERFACES *loaded : std::as_const(interfaces))
            d->instance += qstrcmp(loaded->segname, d->segname) == 0 ? 1 : 0;
        // Appended after counting, so the descriptor does not count itself.
        interfaces.append(d);
    }
    // The root object is returned even when initPlugin gave no descriptor.
    return {root, d};
}

void TstEngineTools::compile(const QString &source)
{
    // The spy is made before the call so that a busy report emitted during the call is also
    // caught.
    QSignalSpy busy(compiler.object, SIGNAL(IamBusy(QString,QString,int)));
    QMetaObject::invokeMethod(compiler.object, "compileOrExecute", Q_ARG(QString, source));
    // Waits up to 30 s for the idle state 0; a compile that never ends fails the test here.
    QTRY_COMPARE_WITH_TIMEOUT(lastBusyState(busy), 0, 30000);
}

void TstEngineTools::runToEnd(const Engine &engine, const QString &program)
{
    QSignalSpy busy(engine.object, SIGNAL(IamBusy(QString,QString,int)));
    QMetaObject::invokeMethod(engine.object, "compileOrExecute", Q_ARG(QString, program));
    QTRY_COMPARE_WITH_TIMEOUT(lastBusyState(busy), 0, 30000);
    // A full run is exactly two reports: state 4 with the engine name and the program name, then
    // 0.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.first().at(2).toInt(), 4);
    QCOMPARE(busy.first().at(0).toString(), "RY_STDnc." + QString::number(engine.descriptor->instance));
    QCOMPARE(busy.first().at(1).toString(), "Выполняется программа " + program);
    // Output from the run thread arrives as queued signals; this delivers them to the spies before
    // the caller inspects them.
    QCoreApplication::processEvents(); // messages queued from the run thread
}

void TstEngineTools::initTestCase()
{
    for (auto it = programs.cbegin(); it != programs.cend(); ++it) {
        QFile f(programsDir.filePath(it.key()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    owner.segname = "rycontrolinterface";
    owner.callbacks = ownerTable;
    owner.object = &ownerObject;
    served.segname = "rytestext";
    served.callbacks = blockTable;
    served.object = &servedObject;
    // Every engine loaded later receives these two block descriptors in its interface list.
    interfaces = {&owner, &served};

    // The compiler reads the operation help of its current directory as it starts.
    QFile help(programsDir.filePath("opnames.fn"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    // The help defines `%` under the display name remainder, with parameters and a description;
    // the "display name" and "kind 1 by name" rows expect this text back.
    help.write("%\nremainder\nx\nthe dividend\ny\nthe divisor\n#Remainder of a division.\n-\n");
    help.close();
    // The working directory is switched only while the compiler starts, because it reads the help
    // then; it is restored so other relative paths are unaffected.
    const QString started = QDir::currentPath();
    QDir::setCurrent(programsDir.path());

    // The compiler, owner-less, takes the extension libraries' own files.
    compiler = load("RY_STD", nullptr);
    QDir::setCurrent(started);
    QVERIFY(compiler.descriptor);
    // Loading the compiler must call clearUserMode exactly once.
    QCOMPARE(host.userModeCleared, 1);
    QCOMPARE(QByteArray(compiler.descriptor->segname), QByteArray("RY_STD"));
    QCOMPARE(compiler.descriptor->object, compiler.object);
    // broken.ry is left out because it does not compile.
    for (const QString &source : {"hello.ry", "fails.ry", "endless.ry", "extcall.ry", "handled.ry"}) {
        compile(source);
        QVERIFY2(QFileInfo::exists(programsDir.filePath(QFileInfo(source).completeBaseName() + ".cp")),
                 qPrintable(source));
    }
    // The owner-less compiler copied no extension libraries.
    QVERIFY(!QFileInfo::exists(copies.filePath("ryext")));
}

void TstEngineTools::compilerAnswersTablesAndToolTips()
{
    // Preset to a non-null value so the check proves that the call wrote nullptr.
    SEGINTERFACES *noOwner = reinterpret_cast<SEGINTERFACES *>(1);
    QMetaObject::invokeMethod(compiler.object, "getRyInterfaces", Q_RETURN_ARG(SEGINTERFACES *, noOwner));
    QCOMPARE(noOwner, nullptr);

    QSignalSpy tables(compiler.object, SIGNAL(tablesAnswer(ARRAY*,ARRAY*)));
    QMetaObject::invokeMethod(compiler.object, "tablesRequest");
    // The answer is emitted during the call, so there is no wait.
    QCOMPARE(tables.size(), 1);
    auto *operations = tables.first().at(0).value<ARRAY *>();
    auto *literals = tables.first().at(1).value<ARRAY *>();
    QVERIFY(operations && literals);
    QStringList names;
    // Steps through the raw array by elsize bytes from begin to end, reading each element as a
    // FUNCDESC.
    for (char *op = operations->begin; op < operations->end; op += operations->elsize)
        names.append(QString::fromLatin1(reinterpret_cast<FUNCDESC *>(op)->name));
    // Built-in operations, then those of the extension libraries.
    // A library whose segment does not register adds nothing; the ones after it load.
    QVERIFY(names.contains("puts") && names.contains("extsend") && names.contains("ctlsend"));
    // badsend belongs to the library whose segment does not register.
    QVERIFY(!names.contains("badsend"));
    QCOMPARE(names.first(), "str");
    QVERIFY(literals->end > literals->begin);
    QCOMPARE(QString::fromLatin1(reinterpret_cast<LITDESC *>(literals->begin)->name), "FALSE");

    QSignalSpy tips(compiler.object, SIGNAL(operToolTipAnswer(QString)));
    for (const char *name : {"str", "nosuchoperation", "int", "extsend"})
        QMetaObject::invokeMethod(compiler.object, "operToolTipRequest", Q_ARG(QString, QString(name)));
    // Every request is answered, including unknown names, which get an empty text; "str" also gets
    // an empty text.
    QCOMPARE(tips.size(), 4);
    QCOMPARE(tips.at(0).at(0).toString(), QString());
    QCOMPARE(tips.at(1).at(0).toString(), QString());
    const QString intTip = tips.at(2).at(0).toString();
    QVERIFY2(intTip.startsWith("Имя: int") && intTip.contains("\nПараметр 0: тип uint float str bool ;"),
             qPrintable(intTip));
    QCOMPARE(tips.at(3).at(0).toString(),
             "Имя: extsend\nНе возвращает значение\nИнфиксная форма не допустима\n\nПараметров минимум 1, "
             "максимум 1\nПараметр 0: тип uint; допустима константа, операция, переменная; массив не допустим");
}

void TstEngineTools::toolTipsOfEveryParameterKind_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("tip");
    // Shared fragments from which each row's expected tooltip is assembled.
    const QString value = "\nВозвращает значение типа, определяемого контекстом";
    const QString none = "\nНе возвращает значение";
    const QString infix = "\nИнфиксная форма допустима\n\nПараметров ";
    const QString noInfix = "\nИнфиксная форма не допустима\n\nПараметров ";
    const QString free = "; допустима константа, операция, переменная; массив не допустим";
    // Looked up by its display name or its own name; the help names both.
    const QString remainder = "Имя: remainder (оригинальное: % )" + value + infix + "минимум 2, максимум 2" +
                              "\nПараметр 0: тип int uint " + free + "\nПараметр 1: тип такой же, как первый" + free +
                              "\n\nRemainder of a division.";
    // The display name and the original name both give the same tooltip.
    QTest::newRow("display name") << "remainder" << remainder;
    QTest::newRow("kind 1 by name") << "%" << remainder;
    QTest::newRow("kind 0") << "?"
                            << "Имя: ?" + value + infix + "минимум 3, максимум 3\nПараметр 0: тип bool" + free +
                                   "\nПараметр 1: тип " + free + "\nПараметр 2: тип " + free;
    QTest::newRow("kind 2") << "block"
                            << "Имя: block" + none + noInfix +
                                   "минимум 1, максимум 0\nПараметр 0: тип ; допустима переменная; массив не допустим";
    QTest::newRow("kind 3") << "exec" << "Имя: exec" + none + noInfix + "минимум 1, максимум 2\nПараметр 0: тип block" + free;
    QTest::newRow("kind 4") << "call"
                            << "Имя: call" + value + ",\n\tно можно использовать, как невозвращающую" + noInfix +
                                   "минимум 1, максимум 32\nПараметр 0: тип block" + free;
    QTest::newRow("kind 4, any type") << "clear"
                                      << "Имя: clear" + none + noInfix +
                                             "минимум 1, максимум 32\nПараметр 0: тип  различный; допустима только "
                                             "переменная; массив допустим";
    QTest::newRow("kind 5") << "+"
                            << "Имя: +" + value + infix + "минимум 2, максимум 2\nПараметр 0: тип int uint float " + free +
                                   "\nПараметры 1..N: тип такой же, как первый" + free;
    QTest::newRow("kind 5, any type") << "data"
                                      << "Имя: data" + none + noInfix +
                                             "минимум 2, максимум 2\nПараметр 0: тип  различный; допустима только "
                                             "переменная; только массив допустим\nПараметры 1..N: тип такой же, как первый" +
                                             free;
    QTest::newRow("kind 6") << "bin"
                            << "Имя: bin\nВозвращает значение типа str" + noInfix +
                                   "минимум 1, максимум 2\nПараметр 0: тип uint" + free + "\nПараметр 1: тип uint" + free;
    QTest::newRow("kind 6, any type") << "sort"
                                      << "Имя: sort" + none + noInfix +
                                             "минимум 1, максимум 2\nПараметр 0: тип любой; допустима только переменная; "
                                             "только массив допустим\nПараметр 1: тип bool" + free;
    QTest::newRow("kind 7") << "concat"
                            << "Имя: concat\nВозвращает значение типа str" + noInfix +
                                   "минимум 2, максимум 32\nПараметр 0: тип str" + free + "\nПараметр 1: тип str" + free;
}

void TstEngineTools::toolTipsOfEveryParameterKind()
{
    QFETCH(QString, request);
    QFETCH(QString, tip);
    QSignalSpy tips(compiler.object, SIGNAL(operToolTipAnswer(QString)));
    QMetaObject::invokeMethod(compiler.object, "operToolTipRequest", Q_ARG(QString, request));
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips.first().at(0).toString(), tip);
}

void TstEngineTools::compileMessagesReachTheEditorRow()
{
    QSignalSpy messages(compiler.object, SIGNAL(compileErrorMessage(QString)));
    QSignalSpy busy(compiler.object, SIGNAL(IamBusy(QString,QString,int)));
    QMetaObject::invokeMethod(compiler.object, "compileOrExecute", Q_ARG(QString, QString("broken.ry")));
    // A request while busy gets one refusal and no busy report.
    QMetaObject::invokeMethod(compiler.object, "compileOrExecute", Q_ARG(QString, QString("hello.ry")));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), "Компилятор уже занят hello.ry");
    QTRY_COMPARE_WITH_TIMEOUT(lastBusyState(busy), 0, 30000);
    QCOMPARE(busy.size(), 2);
    // State 2 marks compiling, under the name "RY_STD.0".
    QCOMPARE(busy.first(), (QList<QVariant>{"RY_STD.0", "Компилируется программа broken.ry", 2}));
    QCoreApplication::processEvents();
    const QString all = joined(messages);
    QVERIFY2(all.contains("In line #2 of file broken.ry") && all.contains("\nError "), qPrintable(all));
    // A failed compile writes no .cp file.
    QVERIFY(!QFileInfo::exists(programsDir.filePath("broken.cp")));

    messages.clear();
    // hello.ry is compiled again only to see the success message; hello.cp is overwritten.
    compile("hello.ry");
    QCoreApplication::processEvents();
    QVERIFY2(joined(messages).contains("Code saved."), qPrintable(joined(messages)));
}

void TstEngineTools::runOutputAndErrorsOnTheirRows()
{
    const Engine runner = load("RY_STDnc", nullptr);
    QVERIFY(runner.descriptor);
    QCOMPARE(QByteArray(runner.descriptor->segname), QByteArray("RY_STDnc"));
    // Loading a runner leaves the count at 1.
    QCOMPARE(host.userModeCleared, 1);
    QSignalSpy normal(runner.object, SIGNAL(programNormalMessage(QString)));
    QSignalSpy errors(runner.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));

    runToEnd(runner, "hello.cp");
    QVERIFY2(joined(normal).contains("Hello, Ry") && joined(normal).contains("\nProgram finished\n"),
             qPrintable(joined(normal)));
    QCOMPARE(errors.size(), 0);

    // Printed lines first, then one report of the failure with its code.
    normal.clear();
    runToEnd(runner, "fails.cp");
    QVERIFY(joined(normal).contains("before"));
    QVERIFY(!joined(normal).contains("never"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), "ВНИМАНИЕ! Программа fails.cp завершилась с ошибкой:\n");
    // A nonzero code with a null third argument for an error inside the program; compare the text
    // table that the extension failure passes.
    QVERIFY(errors.first().at(1).toUInt() != 0);
    QCOMPARE(errors.first().at(2).value<char **>(), nullptr);

    // A failed run whose error handler prints: its lines are ordinary output,
    // and the failure is one error report with the failure's code.
    errors.clear();
    normal.clear();
    runToEnd(runner, "handled.cp");
    // 35 is the division failure's code, printed by the handler through errorcode.
    QVERIFY2(joined(normal).contains("handled") && joined(normal).contains("code 35"), qPrintable(joined(normal)));
    QVERIFY2(!joined(normal).contains("RUN-TIME"), qPrintable(joined(normal)));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), "ВНИМАНИЕ! Программа handled.cp завершилась с ошибкой:\n");
    QCOMPARE(errors.first().at(1).toUInt(), 35u);

    // A program that cannot be loaded is reported as well.
    errors.clear();
    normal.clear();
    runToEnd(runner, "missing.cp");
    // Either row is accepted, as long as something is reported.
    QVERIFY2(errors.size() + normal.size() >= 1, "no message about a missing program");
}

void TstEngineTools::secondRunIsRefused()
{
    const Engine runner = load("RY_STDnc", nullptr);
    QSignalSpy errors(runner.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));
    QSignalSpy busy(runner.object, SIGNAL(IamBusy(QString,QString,int)));
    QSignalSpy dead(runner.object, SIGNAL(pluginDead(SEGINTERFACES*)));
    QMetaObject::invokeMethod(runner.object, "compileOrExecute", Q_ARG(QString, QString("endless.cp")));
    QMetaObject::invokeMethod(runner.object, "compileOrExecute", Q_ARG(QString, QString("hello.cp")));
    // The refusal is emitted during the second call, with code 46, and adds no busy report beyond
    // the first start.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), "Повторный запуск hello.cp невозможен\n");
    QCOMPARE(errors.first().at(1).toUInt(), 46u);
    QCOMPARE(busy.size(), 1);
    // Stopping the endless run and waiting for pluginDead keeps its thread from outliving this
    // test.
    QMetaObject::invokeMethod(runner.object, "stop");
    QTRY_COMPARE_WITH_TIMEOUT(dead.size(), 1, 30000);
}

void TstEngineTools::stopEndsAnEndlessProgramWithOnePluginDead()
{
    const Engine runner = load("RY_STDnc", nullptr);
    QSignalSpy normal(runner.object, SIGNAL(programNormalMessage(QString)));
    QSignalSpy errors(runner.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));
    QSignalSpy busy(runner.object, SIGNAL(IamBusy(QString,QString,int)));
    QSignalSpy dead(runner.object, SIGNAL(pluginDead(SEGINTERFACES*)));
    QMetaObject::invokeMethod(runner.object, "compileOrExecute", Q_ARG(QString, QString("endless.cp")));
    QTRY_VERIFY_WITH_TIMEOUT(joined(normal).contains("started"), 30000);
    bool running = false;
    QMetaObject::invokeMethod(runner.object, "isCompilerBusy", Q_RETURN_ARG(bool, running));
    QVERIFY(running);
    QMetaObject::invokeMethod(runner.object, "stop");
    // While a program runs, stop does not emit pluginDead itself.
    QCOMPARE(dead.size(), 0); // not before the thread has ended
    QTRY_COMPARE_WITH_TIMEOUT(dead.size(), 1, 30000);
    QCOMPARE(dead.first().at(0).value<SEGINTERFACES *>(), runner.descriptor);
    QCOMPARE(lastBusyState(busy), 0);
    QCoreApplication::processEvents();
    QVERIFY2(joined(normal).contains("\nProgram stopped\n"), qPrintable(joined(normal)));
    QCOMPARE(errors.size(), 0);
    // Waits to make sure no second pluginDead follows.
    QTest::qWait(100);
    QCOMPARE(dead.size(), 1);
}

void TstEngineTools::stopWhileIdleUnloadsAtOnce()
{
    const Engine runner = load("RY_STDnc", nullptr);
    QSignalSpy dead(runner.object, SIGNAL(pluginDead(SEGINTERFACES*)));
    QSignalSpy busy(runner.object, SIGNAL(IamBusy(QString,QString,int)));
    QMetaObject::invokeMethod(runner.object, "stop");
    // When idle, stop emits pluginDead during the call.
    QCOMPARE(dead.size(), 1);
    // An unloaded engine runs nothing more.
    QMetaObject::invokeMethod(runner.object, "compileOrExecute", Q_ARG(QString, QString("hello.cp")));
    // After unloading, a run request produces no busy report.
    QCOMPARE(busy.size(), 0);
}

void TstEngineTools::twoEnginesRunAtOnce()
{
    const Engine first = load("RY_STDnc", nullptr);
    const Engine second = load("RY_STDnc", nullptr);
    QSignalSpy firstNormal(first.object, SIGNAL(programNormalMessage(QString)));
    QSignalSpy firstDead(first.object, SIGNAL(pluginDead(SEGINTERFACES*)));
    QSignalSpy secondNormal(second.object, SIGNAL(programNormalMessage(QString)));
    QSignalSpy secondErrors(second.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));
    QMetaObject::invokeMethod(first.object, "compileOrExecute", Q_ARG(QString, QString("endless.cp")));
    QTRY_VERIFY_WITH_TIMEOUT(joined(firstNormal).contains("started"), 30000);
    // The second module runs a program of its own to its end meanwhile.
    runToEnd(second, "hello.cp");
    QVERIFY(joined(secondNormal).contains("Hello, Ry"));
    // Each module copy sends only its own program's output.
    QVERIFY(!joined(secondNormal).contains("started"));
    QCOMPARE(secondErrors.size(), 0);
    bool running = false;
    QMetaObject::invokeMethod(first.object, "isCompilerBusy", Q_RETURN_ARG(bool, running));
    QVERIFY(running);
    QMetaObject::invokeMethod(first.object, "stop");
    QTRY_COMPARE_WITH_TIMEOUT(firstDead.size(), 1, 30000);
    QVERIFY(!joined(firstNormal).contains("Hello"));
}

void TstEngineTools::extensionsBindToTheirBlocks()
{
    // The compiler holds the libraries' own files: an engine with an owner
    // gets copy 0, which serves the blocks with instance 0.
    const Engine runner = load("RY_STDnc", &owner);
    QVERIFY(runner.descriptor);
    SEGINTERFACES *answered = nullptr;
    QMetaObject::invokeMethod(runner.object, "getRyInterfaces", Q_RETURN_ARG(SEGINTERFACES *, answered));
    QCOMPARE(answered, &owner);
    const QDir copied(copies.filePath("ryext"));
    // ry_testbad is copied too, although it adds no operations.
    QCOMPARE(copied.entryList(QDir::Files), (QStringList{"ry_testbad.0.so", "ry_testctl.0.so", "ry_testext.0.so"}));
    // Loading the owned engine set the served descriptor's owner.
    QCOMPARE(served.owner, &owner);
    // A direct emit; turnMeOn records the value at once only if the connection exists.
    emit ownerObject.turnOnOffExtenders(true);
    QCOMPARE(servedObject.turns, QList<bool>{true});

    QSignalSpy normal(runner.object, SIGNAL(programNormalMessage(QString)));
    QSignalSpy errors(runner.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));
    runToEnd(runner, "extcall.cp");
    QCOMPARE(errors.size(), 0);
    QVERIFY(joined(normal).contains("called"));
    QCOMPARE(blockReceived.load(), 42u);
    QCOMPARE(ownerReceived.load(), 7u);

    // An engine without owner binds nothing: the library reports with its own table.
    const Engine ownerless = load("RY_STDnc", nullptr);
    QCOMPARE(copied.entryList(QDir::Files),
             (QStringList{"ry_testbad.0.so", "ry_testbad.1.so", "ry_testctl.0.so", "ry_testctl.1.so",
                          "ry_testext.0.so", "ry_testext.1.so"}));
    QSignalSpy failures(ownerless.object, SIGNAL(runtimeErrorMessage(QString,uint,char**)));
    runToEnd(ownerless, "extcall.cp");
    QCOMPARE(failures.size(), 1);
    // The extension's failure comes with code 1 and a text table whose entry 1 explains it.
    QCOMPARE(failures.first().at(1).toUInt(), 1u);
    char **table = failures.first().at(2).value<char **>();
    QVERIFY(table);
    QCOMPARE(QByteArray(table[1]), QByteArray("Library bound to no block"));
}

void TstEngineTools::noCopyDirectoryNoEngine()
{
    // Every library file is held already and no copy can be made: the engine
    // refuses to start rather than share a library with another engine.
    QFile blocker(copies.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Engine refused = load("RY_STDnc", nullptr, copies.filePath("blocker/copies"));
    // The plugin instance exists, but initPlugin returned no descriptor.
    QVERIFY(refused.object);
    QCOMPARE(refused.descriptor, nullptr);
}

QTEST_MAIN(TstEngineTools)
#include "tst_enginetools.moc"
