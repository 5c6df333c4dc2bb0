// Cyrillic program text in the debugger window: Ry sources are windows-1251,
// so the output, the watches and the parameters show the
// program's strings and names as written, a constant typed in the window is
// stored in windows-1251, a character windows-1251 cannot hold is refused,
// and the saved program reads back unchanged in the compiler.
#include <QProcess>
#include <QTextCodec>

#include "answerbox.h"
#include "debuggerwindow.h"

namespace {

QByteArray windows1251(const QString& text)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(text);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString greeting = QStringLiteral("Её ё № «»");

} // namespace

class TextWindowTest : public QObject {
    Q_OBJECT

    DebuggerWindow w;

private slots:
    void initTestCase() { QVERIFY(w.start()); }

    void cyrillicProgramShownEditedAndSaved()
    {
        const QString path = w.open("cyrillic.ry");
        // the first statement declares the variable: its name and value at the cursor
        QCOMPARE(w.operationAtCursor(), QString("Название: str"));
        auto* parameters = w.dock("Dock4")->findChild<QTableWidget*>();
        QVERIFY(parameters->rowCount() >= 2);
        QCOMPARE(parameters->item(0, 0)->text(), QString("приветствие"));
        QCOMPARE(parameters->item(1, 2)->text(), greeting);

        // watched, run to a breakpoint on the second statement: the watch
        // shows the text as written; run on to the end: so does the output
        w.focusView();
        w.key(Qt::Key_Right);
        w.call("slWatch");
        QCOMPARE(w.watches()->rowCount(), 1);
        QCOMPARE(w.watches()->item(0, 0)->text(), QString("приветствие"));
        w.key(Qt::Key_Home);
        w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.action("action_set_breakpoint")->trigger();
        w.action("action_start_debug")->trigger();
        QVERIFY(w.messagesContain("Остановка перед операцией puts"));
        QVERIFY2(w.watches()->item(0, 2)->text().contains(greeting), qPrintable(w.watches()->item(0, 2)->text()));
        w.action("action_start_debug")->trigger();
        QVERIFY(w.messagesContain("Программа завершена в "));
        QVERIFY2(w.messages().contains("Сё №1 \n" + greeting + " \n"), qPrintable(w.messages()));
        w.action("action_set_breakpoint")->trigger();

        // the constant "Сё №1" at the cursor, as written
        w.focusView();
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.key(Qt::Key_Right);
        QCOMPARE(parameters->item(0, 2)->text(), QString("Сё №1"));
        // a character windows-1251 cannot hold is refused: nothing changes
        QVERIFY(!w.apply(QStringLiteral("Ёж ✓"), false, 3));
        QCOMPARE(parameters->item(0, 2)->text(), QString("Сё №1"));
        // typed in the window, kept exactly as typed
        const QString typed = QStringLiteral("Ёжик «№2» — ё");
        QVERIFY(w.apply(typed, false, 3));
        QCOMPARE(parameters->item(0, 2)->text(), typed);

        {
            // the source's comment and layout go with the printed program: the user agrees
            BoxAnswer user(QMessageBox::Yes);
            w.call("slSaveFile");
        }
        const QByteArray saved = fileBytes(path);
        for (const QString& unchanged : {QStringLiteral("приветствие"), QStringLiteral("показ"), "\"" + greeting + "\""})
            QVERIFY2(saved.contains(windows1251(unchanged)), qPrintable(unchanged));
        QVERIFY(saved.contains(windows1251("\"" + typed + "\"")));

        // the compiler reads the saved program back: it prints the texts byte for byte
        QProcess compiler;
        compiler.setWorkingDirectory(w.dir.path());
        compiler.start(QStringLiteral(RY_TOOL), {path});
        QVERIFY(compiler.waitForFinished(60000));
        const QByteArray printed = compiler.readAllStandardOutput();
        QVERIFY2(printed.contains(windows1251(typed + " \n" + greeting + " \n")), printed.constData());
    }

    void cleanupTestCase() { w.stop(); }
};

QTEST_MAIN(TextWindowTest)
#include "tst_debugger_textwindow.moc"
