// The real RY_DBG plug-in loaded as the host loads it: initialisation, the
// host's calls by name, program files, the recent list, busy locks, closing
// and shut-down.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "answerbox.h"
#include "plugincontract.h"

namespace {

// Directory of the fixture sources; initTestCase copies roundtrip.ry from it into the temporary
// directory as prog.ry.
const QString fixtures = QStringLiteral(DEBUGGER_FIXTURES);

// Returns an empty array when the file cannot be opened, so a missing layout fails the size checks
// in closingWritesTheLayout instead of being read.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The test functions run in declaration order against one plug-in instance and one window, and
// later cases rely on state left by earlier ones: busyReportsLockTheStartActions uses the program
// recentList opened last (p4.cp), and exitReportsDeadAtOnce reads the settings file from the
// directory settingsMoveWithTheDirectory moved it to.
class PluginTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString settingsDir, programsDir, copiesDir;
    // The host's own interface record; getRyInterfaces must hand back this very address.
    SEGINTERFACES owner{};
    InterfaceList all;
    // The record initPlugin returns for the plug-in; its object is the debugger's main window.
    SEGINTERFACES* d = nullptr;
    QMainWindow* window = nullptr;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Calls the window's slot by name, as the host does; the check covers only that the call was
    // made, so a file that fails to load still returns normally, which aFileThatFailsLeavesNoName
    // relies on.
    void open(const QString& file) { QVERIFY(QMetaObject::invokeMethod(window, "debugProgram", Q_ARG(QString, file))); }

    QString programName()
    {
        QString name;
        // If the call fails, name stays empty, the same result a failed load gives.
        QMetaObject::invokeMethod(window, "getNameDebugged", Q_RETURN_ARG(QString, name));
        return name;
    }

    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }

public slots:
    // Connected with a direct connection in messagesAndToolTips, so the answer reaches the window
    // while requestOpToolTip is still on the stack.
    void answerToolTip(const QString& name)
    {
        QMetaObject::invokeMethod(window, "operToolTipAnswer", Qt::DirectConnection,
                                  Q_ARG(QString, "tip of " + name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        settingsDir = path("settings");
        programsDir = path("programs");
        copiesDir = path("copies");
        for (const QString& p : {settingsDir, programsDir, copiesDir})
            QVERIFY(QDir().mkpath(p));
        QVERIFY(QFile::copy(fixtures + "/roundtrip.ry", path("prog.ry")));
        // The layout file lies beside the test binary; removing it first means
        // closingWritesTheLayout reads only what this run wrote.
        QFile::remove(QCoreApplication::applicationDirPath() + "/LayoutSettings.lay");

        QPluginLoader loader(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"));
        QObject* root = loader.instance();
        QVERIFY2(root, qPrintable(loader.errorString()));
        // A second loader for the same library must yield the same root object, as the host loads
        // it more than once.
        QPluginLoader again(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"));
        QCOMPARE(again.instance(), root);
        auto* tool = qobject_cast<RY_QEL_interface*>(root);
        QVERIFY(tool);
        owner.segname = "rycontrolinterface";
        d = tool->initPlugin(qApp, nullptr, &all, &owner, &settingsDir, &programsDir, &copiesDir);
        QVERIFY(d);
        QCOMPARE(QByteArray(d->segname), QByteArray("RY_DBG"));
        QCOMPARE(d->instanceCount, 2u);
        QCOMPARE(d->socketCount, 10u);
        // The leading 1 is the prefix Qt's SLOT() macro puts before a slot signature, so the host
        // can connect to slExit with it directly.
        QCOMPARE(QByteArray(d->stopSlot), QByteArray("1slExit()"));
        QCOMPARE(QByteArray(d->sockets[5].key), QByteArray("startStopDebuggerBool"));
        window = qobject_cast<QMainWindow*>(d->object);
        QVERIFY(window);
        QCOMPARE(d->window, static_cast<QWidget*>(window));
        QCOMPARE(window->objectName(), QString("QEL_Window"));
        // The window stays hidden until a program is opened.
        QVERIFY(!window->isVisible());
        QVERIFY(QFile::exists(settingsDir + "/RY_DBG.pst"));
        SEGINTERFACES* asked = nullptr;
        // A direct connection is needed to receive the returned pointer.
        QVERIFY(QMetaObject::invokeMethod(window, "getRyInterfaces", Qt::DirectConnection,
                                          Q_RETURN_ARG(SEGINTERFACES*, asked)));
        QCOMPARE(asked, &owner);
    }

    // Opening saves prog.cp beside the source, opens the window once with true, and reports busy
    // twice under RY_DBG.0: loading (1), then free (0).
    void debugProgramOpensTheWindow()
    {
        QSignalSpy opened(window, SIGNAL(debuggerWindowOpen(QString,bool)));
        QSignalSpy busy(window, SIGNAL(IamBusy(QString,QString,int)));
        open(path("prog.ry"));
        QVERIFY(window->isVisible());
        QCOMPARE(programName(), path("prog.ry"));
        QVERIFY(QFile::exists(path("prog.cp")));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), path("prog.ry"));
        QCOMPARE(opened[0][1].toBool(), true);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[0][0].toString(), QString("RY_DBG.0"));
        QCOMPARE(busy[0][1].toString(), QString("Загружается ") + path("prog.ry"));
        QCOMPARE(busy[0][2].toInt(), 1);
        QCOMPARE(busy[1][2].toInt(), 0);
        QCOMPARE(window->windowTitle(), QString("Варникс: ") + path("prog.ry"));
        QVERIFY(action("action_save")->isEnabled());
    }

    void aFileThatFailsLeavesNoName()
    {
        // A missing file clears the program name and title and puts an error text into the Dock5
        // panel.
        open(path("missing.cp"));
        QCOMPARE(programName(), QString());
        QCOMPARE(window->windowTitle(), QString("Варникс: "));
        QWidget* dock = window->findChild<QWidget*>("Dock5");
        QVERIFY(dock);
        auto* text = dock->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        QVERIFY2(text->toPlainText().contains("Ошибка ("), qPrintable(text->toPlainText()));
    }

    void saveKeepsTheKindOfFile()
    {
        open(path("prog.ry"));
        {
            // the source's own comment line goes: the user is asked first
            BoxAnswer user(QMessageBox::Yes);
            QVERIFY(QMetaObject::invokeMethod(window, "slSaveFile"));
            QCOMPARE(user.texts.size(), 1);
        }
        const QByteArray printed = readAll(path("prog.ry"));
        QVERIFY2(printed.startsWith("    str title "), printed.left(200).constData());

        // A file without an extension is saved with .cp appended, and the program name follows the
        // new file.
        QVERIFY(QFile::copy(path("prog.cp"), path("noext")));
        open(path("noext"));
        QCOMPARE(programName(), path("noext"));
        QVERIFY(QMetaObject::invokeMethod(window, "slSaveFile"));
        QVERIFY(QFile::exists(path("noext.cp")));
        QCOMPARE(programName(), path("noext.cp"));
    }

    // Eleven programs opened in turn leave nine entries, newest on top, each once.
    void recentList()
    {
        QStringList names;
        for (int i = 0; i < 11; ++i) {
            names << path(QString("p%1.cp").arg(i));
            QVERIFY(QFile::copy(path("prog.cp"), names.last()));
        }
        for (const QString& n : names)
            open(n);
        // Reopening an older entry after the eleven opens; the stored list must still start with
        // names[10] and hold nine distinct entries, and the menu must show the same texts in the
        // same order.
        open(names[4]);
        QSettings stored(settingsDir + "/RY_DBG.pst", QSettings::IniFormat);
        const QStringList list = stored.value("ShellSettings/MRUlist").toStringList();
        QCOMPARE(list.size(), 9);
        QCOMPARE(list.first(), names[10]);
        QCOMPARE(QStringList(list).removeDuplicates(), 0);
        QMenu* menu = action("action_recently")->menu();
        QVERIFY(menu);
        QStringList shown;
        for (QAction* a : menu->actions())
            shown << a->text();
        QCOMPARE(shown, list);
        QVERIFY(action("action_recently")->isEnabled());
    }

    void busyReportsLockTheStartActions()
    {
        const QString program = programName();
        // Sends pluginBusy as an engine would, with a fixed state of 4.
        auto busy = [&](const char* name, const QString& text) {
            QVERIFY(QMetaObject::invokeMethod(window, "pluginBusy", Q_ARG(QString, QString(name)),
                                              Q_ARG(QString, text), Q_ARG(int, 4)));
        };
        // The debugger's own instance naming the program, and another engine naming a different
        // program, leave the start actions enabled.
        busy("RY_DBG.0", "Отлаживается " + program);
        QVERIFY(action("action_start_debug")->isEnabled());
        busy("RY_STDnc.1", "Выполняется другая");
        QVERIFY(action("action_start_debug")->isEnabled());
        // Another engine naming the current program disables both start actions.
        busy("RY_STDnc.1", "Выполняется " + program);
        QVERIFY(!action("action_start_debug")->isEnabled());
        QVERIFY(!action("action_start_2")->isEnabled());
        busy("RY_STD.0", "Компилируется " + program);  // the lock passes to the last engine naming the program
        QVERIFY(!action("action_start_debug")->isEnabled());
        // Clearing one engine's report keeps the lock while RY_STD.0 still names the program; only
        // the last clear enables the actions again.
        busy("RY_STDnc.1", QString());
        QVERIFY(!action("action_start_debug")->isEnabled());
        busy("RY_STD.0", QString());
        QVERIFY(action("action_start_debug")->isEnabled());
    }

    void messagesAndToolTips()
    {
        // With no one answering the request, requestOpToolTip returns the answer stored last.
        QVERIFY(QMetaObject::invokeMethod(window, "operToolTipAnswer", Q_ARG(QString, QString("earlier"))));
        QString tip;
        QVERIFY(QMetaObject::invokeMethod(window, "requestOpToolTip", Q_RETURN_ARG(QString, tip),
                                          Q_ARG(QString, QString("puts"))));
        QCOMPARE(tip, QString("earlier"));
        // The compile-and-save engine answers inside the request, on the same thread.
        const auto answerer = connect(window, SIGNAL(operToolTipRequest(QString)), this, SLOT(answerToolTip(QString)),
                                      Qt::DirectConnection);
        QVERIFY(QMetaObject::invokeMethod(window, "requestOpToolTip", Q_RETURN_ARG(QString, tip),
                                          Q_ARG(QString, QString("puts"))));
        disconnect(answerer);
        QCOMPARE(tip, QString("tip of puts"));

        QVERIFY(QMetaObject::invokeMethod(window, "slMessage", Q_ARG(QString, QString("kept here"))));
        // The spy is created after the first message, so only the second one can be counted.
        QSignalSpy relayed(window, SIGNAL(sigRelayMessage(QString)));
        QVERIFY(QMetaObject::invokeMethod(window, "slMessage", Q_ARG(QString, QString("relayed"))));
        QCOMPARE(relayed.size(), 1);
        QCOMPARE(relayed[0][0].toString(), QString("relayed"));
        QSignalSpy running(window, SIGNAL(onDebugRunQStringBool(QString,bool)));
        // Turning on another program with false emits no run signal.
        QVERIFY(QMetaObject::invokeMethod(window, "turnOn", Q_ARG(QString, QString("other.cp")), Q_ARG(bool, false)));
        QCOMPARE(running.size(), 0);
    }

    void settingsMoveWithTheDirectory()
    {
        const QString moved = path("moved");
        QVERIFY(QDir().mkpath(moved));
        // Moving the settings directory moves RY_DBG.pst with it; settingsDir is updated so
        // exitReportsDeadAtOnce reads the moved file.
        QVERIFY(QMetaObject::invokeMethod(window, "newSettingsProgramsDir", Q_ARG(QString, moved),
                                          Q_ARG(QString, programsDir)));
        QVERIFY(QFile::exists(moved + "/RY_DBG.pst"));
        QVERIFY(!QFile::exists(settingsDir + "/RY_DBG.pst"));
        settingsDir = moved;
    }

    void closingWritesTheLayout()
    {
        QSignalSpy opened(window, SIGNAL(debuggerWindowOpen(QString,bool)));
        const QString program = programName();
        // Closing reports the window as no longer open for the current program and writes the
        // layout file.
        QVERIFY(window->close());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), program);
        QCOMPARE(opened[0][1].toBool(), false);
        const QByteArray layout = readAll(QCoreApplication::applicationDirPath() + "/LayoutSettings.lay");
        QVERIFY(layout.size() > 2);
        // The first byte gives the geometry length n; the window state follows the n geometry
        // bytes. With n = 50, the geometry is bytes 1 to 50 and the state starts at offset 51,
        // restored here with version 0.
        const int n = quint8(layout[0]);
        QVERIFY(layout.size() > 1 + n);
        QVERIFY(window->restoreState(layout.mid(1 + n), 0));
    }

    void exitReportsDeadAtOnce()
    {
        QSignalSpy dead(window, SIGNAL(pluginDead(SEGINTERFACES*)));
        // The invoke is a direct call on the same thread, so pluginDead must be emitted before
        // slExit returns.
        QVERIFY(QMetaObject::invokeMethod(window, "slExit"));
        QCOMPARE(dead.size(), 1);
        QSettings stored(settingsDir + "/RY_DBG.pst", QSettings::IniFormat);
        QVERIFY(stored.value("ShellSettings/MRUlist").toStringList().contains(path("p4.cp")));
    }
};

// QTEST_MAIN creates a QApplication, needed because the plug-in builds widgets.
QTEST_MAIN(PluginTest)
#include "tst_debugger_plugin.moc"
