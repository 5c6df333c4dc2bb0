// Saving in the debugger window: a source whose comments or line layout the
// printed program would lose is replaced only when the user agrees (or saved
// under another name), one that loses nothing is replaced without a word; the
// automatic reload ignores the debugger's own saves and keeps the breakpoints
// and watches, while a change made outside still reloads.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include "answerbox.h"
#include "debuggerwindow.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class SaveWindowTest : public QObject {
    Q_OBJECT

    DebuggerWindow w;

    void save(QStringList* asked = nullptr, QMessageBox::StandardButton answer = QMessageBox::Cancel,
              const QString& saveAs = QString())
    {
        BoxAnswer user(answer, saveAs);
        w.call("slSaveFile");
        if (asked)
            *asked = user.texts;
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }

    void commentedSourceIsReplacedOnlyWhenAllowed()
    {
        QString path = w.open("commented.ry");
        const QByteArray original = readAll(path);
        QStringList asked;
        save(&asked, QMessageBox::Cancel);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains("комментарии") && asked[0].contains(path), qPrintable(asked.join('\n')));
        QCOMPARE(readAll(path), original);

        // "No" saves under another name; the source stays as it was
        const QString other = w.dir.filePath("other.ry");
        save(&asked, QMessageBox::No, other);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(readAll(path), original);
        QVERIFY2(readAll(other).startsWith("    int i n ;\n"), readAll(other).constData());
        QCOMPARE(w.window->windowTitle(), "Варникс: " + other);

        // "Yes" replaces it with the printed program; from then on it loses nothing
        path = w.open("commented.ry");
        save(&asked, QMessageBox::Yes);
        QCOMPARE(asked.size(), 1);
        const QByteArray printed = readAll(path);
        QVERIFY2(printed.startsWith("    int i n ;\n") && !printed.contains("adds up"), printed.constData());
        save(&asked);
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join('\n')));
        QCOMPARE(readAll(path), printed);
    }

    // Only spacing and indentation differ from the printed program.
    void plainSourceIsReplacedSilently()
    {
        const QString path = w.open("editrun.ry");
        QStringList asked;
        save(&asked);
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join('\n')));
        QCOMPARE(readAll(path), QByteArray("    int a 1 ;\n    puts \"a\" a ;\n    puts \"end\" ;\n"));
    }

    void ownSaveIsNotReloaded()
    {
        // "Перезагружать программу автоматически" on, through the settings dialog
        w.action("action_settings")->trigger();
        QWidget* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->findChild<QCheckBox*>("check_autoreload"))
                    dialog = t;
            return dialog != nullptr;
        }, 10000));
        dialog->findChild<QCheckBox*>("check_autoreload")->click();
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();

        const QString path = w.open("keys.ry");
        w.focusView();
        w.key(Qt::Key_Right);
        w.call("slWatch");
        QCOMPARE(w.watches()->rowCount(), 1);
        w.key(Qt::Key_Home);
        for (int i = 0; i < 6 && w.operationAtCursor() != "Название: puts"; ++i)
            w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.action("action_set_breakpoint")->trigger();

        QStringList asked;
        save(&asked);
        QVERIFY(asked.isEmpty());
        QTest::qWait(1000); // time for the file watcher to report the write
        QCOMPARE(w.watches()->rowCount(), 1);
        w.action("action_start_debug")->trigger();
        QVERIFY(w.messagesContain("Остановка перед операцией puts"));
        w.call("slStop");
        QVERIFY(QTest::qWaitFor([&] { return !w.action("action_stop")->isEnabled(); }, 10000));
        QCOMPARE(w.watches()->rowCount(), 1);

        // a change made outside reloads the program, which drops the watches
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("puts \"d\";\n");
        f.close();
        QTRY_COMPARE_WITH_TIMEOUT(w.watches()->rowCount(), 0, 10000);
        QVERIFY(w.savedSource(path).endsWith("    puts \"d\" ;\n"));
    }

    void cleanupTestCase() { w.stop(); }
};

QTEST_MAIN(SaveWindowTest)
#include "tst_debugger_savewindow.moc"
