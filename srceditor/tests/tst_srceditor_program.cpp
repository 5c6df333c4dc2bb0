// The editor in the real host window of this process, with the real module
// rysrceditor and the real compile-and-save engine RY_STD joined by their rows:
// a program edited, saved and compiled; a compile error marked at its word.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include <csignal>
#include <functional>
#include <sys/stat.h>

#include "connectionregistry.h"
#include "coresettingsdir.h"
#include "mainwindow.h"
#include "messages.h"
#include "ryerrortexts.h"

namespace {

// Final compile reports: the last value the editor told the host.
bool lastReport(const QSignalSpy &spy) { return spy.last().at(0).toBool(); }

// The editor's outcome reports reach the host's slot on their keyed row.
bool reportsReachTheHost(MainWindow *host, SEGINTERFACES *editor)
{
    SEGINTERFACES *core = host->interfaces()->first();
    int hostRow = -1, editorRow = -1;
    for (uint32_t i = 0; i < core->socketCount; ++i)
        if (qstrcmp(core->sockets[i].key, "compilerErrorFoundBool") == 0)
            hostRow = int(i);
    for (uint32_t i = 0; i < editor->socketCount; ++i)
        if (qstrcmp(editor->sockets[i].key, "compilerErrorFoundBool") == 0)
            editorRow = int(i);
    return hostRow >= 0 && editorRow >= 0 && host->connectionRegistry()->isConnectedAt(editor, editorRow, core, hostRow);
}

// Calls `then` with each outcome report the editor gives, as it gives it.
class ReportTap : public QObject {
    Q_OBJECT

public:
    std::function<void(bool)> then;

public slots:
    void report(bool failed) { then(failed); }
};

} // namespace

class TstSrcEditorProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void editSaveAndCompile();
    void compileErrorIsMarkedThenFixed();
    void compileErrorMarksTheTokenItIsAbout_data();
    void compileErrorMarksTheTokenItIsAbout();
    void compileErrorSaysWhatIsWrong_data();
    void compileErrorSaysWhatIsWrong();
    void compileClickedWhileTheEngineFinishes();
    void blockRequestOpensItsProgram();
    void hostSaveAndEngineHelpReachTheEditor();
    void busyCompilerFailsTheStaleProgramsCompile();

private:
    QPlainTextEdit *openProgram(const QString &name);
    void write(const QString &name, const QByteArray &bytes);
    QByteArray read(const QString &name);
    void clickCompile();
    QPlainTextEdit *compileFailing(const QByteArray &source);
    void waitForIdleEngine();

    QTemporaryDir dir;
    QString programs;
    QStringList boxes;
    MainWindow *host = nullptr;
    QMainWindow *editor = nullptr;
    SEGINTERFACES *engine = nullptr;
    SEGINTERFACES *block = nullptr;
    SEGINTERFACES *editorDescriptor = nullptr;
};

void TstSrcEditorProgram::initTestCase()
{
    programs = dir.filePath("programs");
    prepareCoreSettings(dir, programs);
    setMessageHandler([this](MessageKind, const QString &title, const QString &text, QMessageBox::StandardButtons,
                             QMessageBox::StandardButton defaultButton) {
        boxes << title + ": " + text;
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    });
    // Without a plug-in directory beside the test the start-up stops early;
    // the editor and the engine are loaded here as the host loads them.
    host = new MainWindow(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    QDir::setCurrent(programs);
    SEGINTERFACES *d = host->loadBlockPlugin(QStringLiteral(VOREL_APP_DIR "/plugins/rysrceditor.so"));
    QVERIFY(d && d->window);
    editor = qobject_cast<QMainWindow *>(d->window);
    editorDescriptor = d;
    QVERIFY(editor);
    block = host->loadBlockPlugin(QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/fixeditrequest.so"));
    QVERIFY(block);
    engine = host->loadToolPlugin(QStringLiteral(VOREL_APP_DIR "/RY_STD.so"));
    QVERIFY(engine);
    host->connectionRegistry()->autoConnectAll();
    QVERIFY(QMetaObject::invokeMethod(host, "run"));
    boxes.clear();
}

// The engine's thread of the last compile has ended: it reports its outcome
// before its end reaches the engine, and a request before that is refused.
void TstSrcEditorProgram::waitForIdleEngine()
{
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            bool busy = false;
            QMetaObject::invokeMethod(engine->object, "isCompilerBusy", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, busy));
            return !busy;
        }(),
        10000);
}

void TstSrcEditorProgram::cleanupTestCase()
{
    waitForIdleEngine();
    delete editor;
    setMessageHandler(nullptr);
}

// Requests pass the host's routing without any complaint from Qt's method
// calls (an editor has no owning block to report). Each case starts with the
// engine idle.
void TstSrcEditorProgram::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No such method")));
    waitForIdleEngine();
}

void TstSrcEditorProgram::write(const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(programs).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TstSrcEditorProgram::read(const QString &name)
{
    QFile f(QDir(programs).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QPlainTextEdit *TstSrcEditorProgram::openProgram(const QString &name)
{
    // The request of a program-running block to edit its program.
    QMetaObject::invokeMethod(editor, "addProgListAndEdit", Q_ARG(QString, name));
    return editor->findChild<QPlainTextEdit *>(name);
}

// A new program with this text, opened and compiled from the button: its code
// widget once the editor has reported the error, else null.
QPlainTextEdit *TstSrcEditorProgram::compileFailing(const QByteArray &source)
{
    static int failing = 0;
    const QString name = QStringLiteral("failing%1").arg(++failing);
    write(name + ".ry", source);
    QPlainTextEdit *code = openProgram(name);
    if (!code)
        return nullptr;
    QSignalSpy reports(editor, SIGNAL(compilerErrorFound(bool)));
    clickCompile();
    if (!QTest::qWaitFor([&] { return !reports.isEmpty(); }, 10000) || !lastReport(reports))
        return nullptr;
    return code;
}

void TstSrcEditorProgram::clickCompile()
{
    auto *compile = editor->findChild<QPushButton *>("compileProgramButton");
    QVERIFY(compile && compile->isEnabled());
    QTest::mouseClick(compile, Qt::LeftButton);
}

void TstSrcEditorProgram::editSaveAndCompile()
{
    QVERIFY(reportsReachTheHost(host, editorDescriptor));
    // windows-1251, CR LF, Cyrillic comments of both kinds
    write("hello.ry", "int x 10;\r\n`` \xCF\xF0\xE8\xE2\xE5\xF2\r\n` \xE1\xEB\xEE\xF7\xED\xFB\xE9\r\n\xEA\xEE\xEC\xEC "
                      "`\r\nputs \"\xCC\xE8\xF0\" x;");
    QPlainTextEdit *code = openProgram("hello");
    QVERIFY(code);
    QVERIFY(editor->isVisible());
    QCOMPARE(code->document()->findBlockByNumber(1).text(), QString("`` Привет"));
    // The engine's names reached the editor: "puts" is coloured as an operation.
    QTextLayout *layout = code->document()->findBlockByNumber(4).layout();
    QTRY_VERIFY(!layout->formats().isEmpty());
    QCOMPARE(layout->formats().first().format.foreground().color(), QColor(Qt::red));

    code->moveCursor(QTextCursor::End);
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClicks(code, "x = 1;");
    QTest::mouseClick(editor->findChild<QPushButton *>("saveProgramButton"), Qt::LeftButton);
    QCOMPARE(read("hello.ry"), QByteArray("int x 10;\n`` \xCF\xF0\xE8\xE2\xE5\xF2\n` \xE1\xEB\xEE\xF7\xED\xFB\xE9\n"
                                          "\xEA\xEE\xEC\xEC `\nputs \"\xCC\xE8\xF0\" x;\nx = 1;"));

    QSignalSpy reports(editor, SIGNAL(compilerErrorFound(bool)));
    clickCompile();
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 10000);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(!lastReport(reports), qPrintable(boxes.join('\n')));
    QVERIFY(QFile::exists(QDir(programs).filePath("hello.cp")));
}

void TstSrcEditorProgram::compileErrorIsMarkedThenFixed()
{
    write("bad.ry", "int x;\nputs x;\nputs nosuch;");
    write("other.ry", "int y;");
    QPlainTextEdit *code = openProgram("bad");
    QVERIFY(code);
    QVERIFY(openProgram("other"));
    auto *tabs = editor->findChild<QTabWidget *>("tabWidget");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("other"));

    // The editor's compile request for another program goes through the host's
    // routing to the engine; the error is marked in that program's tab.
    QSignalSpy reports(editor, SIGNAL(compilerErrorFound(bool)));
    QVERIFY(QMetaObject::invokeMethod(editor, "tryToCompile", Q_ARG(QString, "bad.ry")));
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 10000);
    QVERIFY(lastReport(reports));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("bad"));
    const QList<QTextEdit::ExtraSelection> marks = code->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().cursor.block().blockNumber(), 2);
    QCOMPARE(marks.first().cursor.selectedText(), QString("nosuch"));
    QVERIFY(!code->document()->isUndoAvailable());
    auto *console = editor->findChild<QPlainTextEdit *>("consoleEdit");
    QVERIFY2(console->toPlainText().contains("Ошибка: "), qPrintable(console->toPlainText()));
    QVERIFY(!QFile::exists(QDir(programs).filePath("bad.cp")));

    // Fixed and compiled from the button: the host is told there is no error.
    QTextCursor word = marks.first().cursor;
    code->setTextCursor(word);
    QTest::keyClicks(code, "x");
    QVERIFY(code->extraSelections().isEmpty());
    reports.clear();
    clickCompile();
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 10000);
    QVERIFY(!lastReport(reports));
    QCOMPARE(read("bad.ry"), QByteArray("int x;\nputs x;\nputs x;"));
    QVERIFY(QFile::exists(QDir(programs).filePath("bad.cp")));
    QVERIFY2(console->toPlainText().contains("Ошибки не обнаружены"), qPrintable(console->toPlainText()));
}

void TstSrcEditorProgram::compileErrorMarksTheTokenItIsAbout_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("marked");
    // A name that is no operation is reported on the token after it.
    QTest::newRow("misspelt operation, then a number")
        << QByteArray("int index;\nindex = (comboGetCurent 0);") << 1 << "comboGetCurent";
    QTest::newRow("misspelt operation, then a variable") << QByteArray("int x;\nx = (nosuch x);") << 1 << "nosuch";
    QTest::newRow("misspelt operation, then a bracket") << QByteArray("int x;\nx = (nosuch);") << 1 << "nosuch";
    QTest::newRow("misspelt operation, its argument on the next line")
        << QByteArray("int x;\nx = (nosuch\n 1);") << 1 << "nosuch";
    // Tabs before the place.
    QTest::newRow("unknown variable after tabs") << QByteArray("int x;\nblock b {\n\t\tx = nosuch;\n};") << 2
                                                 << "nosuch";
    QTest::newRow("misspelt operation after tabs")
        << QByteArray("int x;\nblock b {\n\t\tx = (comboGetCurent 0);\n};") << 2 << "comboGetCurent";
    // A place on a separator marks that character.
    QTest::newRow("misplaced bracket") << QByteArray("int x;\nx = 5;\n)") << 2 << ")";
    QTest::newRow("missing operand") << QByteArray("int x;\nx = (1 + );") << 1 << ")";
}

void TstSrcEditorProgram::compileErrorMarksTheTokenItIsAbout()
{
    QFETCH(QByteArray, source);
    QFETCH(int, block);
    QFETCH(QString, marked);
    QPlainTextEdit *code = compileFailing(source);
    QVERIFY(code);
    const QList<QTextEdit::ExtraSelection> marks = code->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().cursor.selectedText(), marked);
    QCOMPARE(marks.first().cursor.block().blockNumber(), block);
    QCOMPARE(code->textCursor().position(), marks.first().cursor.selectionStart());
}

void TstSrcEditorProgram::compileErrorSaysWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("told");
    // A declaration reading its own variable is the user's mistake, not the
    // internal fault its code also stands for at run time.
    QTest::newRow("declaration reads its own variable")
        << QByteArray("int a 1 b (a + 1);") << "a" << "Ошибка: Переменная a читается до конца своего объявления";
    QTest::newRow("Cyrillic name") << QByteArray("int \xF1\xF7\xB8\xF2 1 \xE8\xF2\xEE\xE3 (\xF1\xF7\xB8\xF2 + 1);")
                                   << "счёт" << "Ошибка: Переменная счёт читается до конца своего объявления";
    // Every other code keeps its own text.
    QTest::newRow("unknown variable") << QByteArray("int x;\nputs nosuch;") << "nosuch"
                                      << QString("Ошибка: ") + QString::fromUtf8(ryru::ry_error_text(16));
    QTest::newRow("name taken") << QByteArray("int x;\nint x;") << "x"
                                << QString("Ошибка: ") + QString::fromUtf8(ryru::ry_error_text(57));
}

void TstSrcEditorProgram::compileErrorSaysWhatIsWrong()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, marked);
    QFETCH(QString, told);
    auto *console = editor->findChild<QPlainTextEdit *>("consoleEdit");
    console->clear();
    QPlainTextEdit *code = compileFailing(source);
    QVERIFY(code);
    QCOMPARE(code->extraSelections().first().cursor.selectedText(), marked);
    const QString line = console->toPlainText().trimmed();
    QVERIFY2(line.endsWith(QLatin1Char(' ') + told), qPrintable(line));
    QVERIFY2(!line.contains(QStringLiteral("сообщите разработчикам")), qPrintable(line));
}

// A compile clicked while the engine is still finishing the last one (it has
// reported the outcome, its thread has not ended) is sent once the engine is
// free, not refused.
void TstSrcEditorProgram::compileClickedWhileTheEngineFinishes()
{
    write("twice.ry", "int x;\nputs x;");
    QVERIFY(openProgram("twice"));
    editor->findChild<QPlainTextEdit *>("consoleEdit")->clear();
    QSignalSpy reports(editor, SIGNAL(compilerErrorFound(bool)));
    bool engineBusyThen = false;
    ReportTap tap;
    tap.then = [&](bool) {
        if (reports.size() != 1)
            return;
        QMetaObject::invokeMethod(engine->object, "isCompilerBusy", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, engineBusyThen));
        clickCompile();
    };
    connect(editor, SIGNAL(compilerErrorFound(bool)), &tap, SLOT(report(bool)));
    clickCompile();
    QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 2, 10000);
    waitForIdleEngine();
    QVERIFY(engineBusyThen);
    QCOMPARE(reports.size(), 2);
    QVERIFY(!reports[0].at(0).toBool() && !reports[1].at(0).toBool());
    const QString console = editor->findChild<QPlainTextEdit *>("consoleEdit")->toPlainText();
    QVERIFY2(!console.contains("Компилятор уже занят"), qPrintable(console));
    QCOMPARE(console.count("Ошибки не обнаружены"), 2);
}

// The block's request reaches the editor on the row joined by its key.
void TstSrcEditorProgram::blockRequestOpensItsProgram()
{
    write("Программа.0.ry", "puts 1;");
    editor->hide();
    QVERIFY(QMetaObject::invokeMethod(block->object, "on_localMenuEdit"));
    QVERIFY(editor->isVisible());
    auto *tabs = editor->findChild<QTabWidget *>("tabWidget");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Программа.0"));
    // A minimised editor comes back on the block's request.
    editor->showMinimized();
    QVERIFY(QMetaObject::invokeMethod(block->object, "on_localMenuEdit"));
    QVERIFY(!(editor->windowState() & Qt::WindowMinimized));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->findChild<QPlainTextEdit *>("Программа.0")->toPlainText(), QString("puts 1;"));
}

// The host's notice before a run saves the changed source; the engine's help
// for a word under the mouse comes back on the answer row while it is asked.
void TstSrcEditorProgram::hostSaveAndEngineHelpReachTheEditor()
{
    write("tip.ry", "puts 1;");
    QPlainTextEdit *code = openProgram("tip");
    QVERIFY(code);
    code->moveCursor(QTextCursor::End);
    QTest::keyClicks(code, " ");
    QVERIFY(QMetaObject::invokeMethod(host, "saveFileIfChanged", Q_ARG(QString, "tip")));
    QCOMPARE(read("tip.ry"), QByteArray("puts 1; "));

    QTextCursor onWord(code->document());
    onWord.setPosition(2);
    const QPoint at = code->viewport()->mapTo(code, code->cursorRect(onWord).center());
    QHelpEvent help(QEvent::ToolTip, at, code->mapToGlobal(at));
    QVERIFY(QCoreApplication::sendEvent(code, &help));
    QVERIFY2(QToolTip::text().contains("puts"), qPrintable(QToolTip::text()));
}

// A block asks to run a program whose source is newer while the compile engine
// is busy with another compile: the engine refuses, the editor reports the
// refusal as a failed compile, and the host does not run the stale program.
void TstSrcEditorProgram::busyCompilerFailsTheStaleProgramsCompile()
{
    // The other compile reads its source from a pipe, and waits until the test writes it.
    const QString pipe = QDir(programs).filePath("slow.ry");
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(QMetaObject::invokeMethod(engine->object, "compileOrExecute", Q_ARG(QString, "slow.ry")));
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &[name, age] : {std::pair{"stale.cp", -100}, std::pair{"stale.ry", -50}}) {
        write(name, "int x;");
        QFile f(QDir(programs).filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(now.addSecs(age), QFileDevice::FileModificationTime));
    }
    QSignalSpy reports(editor, SIGNAL(compilerErrorFound(bool)));
    const bool compiled = host->recompileIfStale(QFileInfo("stale.cp"));
    {
        // The compile may take its text and close the pipe before anything is
        // written to it: the write then fails, which must not end the test.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write("int y;");
        writer.close();
        std::signal(SIGPIPE, previous);
    }
    waitForIdleEngine();
    QFile::remove(pipe);
    QVERIFY(!compiled);
    QVERIFY(!reports.isEmpty() && lastReport(reports));
    auto *console = editor->findChild<QPlainTextEdit *>("consoleEdit");
    QVERIFY2(console->toPlainText().contains("Компилятор уже занят stale.ry"), qPrintable(console->toPlainText()));
}

QTEST_MAIN(TstSrcEditorProgram)
#include "tst_srceditor_program.moc"
