// The real RY_DBG plug-in running a program from its window's actions: the
// start, trace, breakpoint, step and stop commands, the busy reports and the
// messages of a run; the settings dialog opened from the window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "plugincontract.h"

class RunWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString settingsDir, programsDir, copiesDir;
    SEGINTERFACES owner{};
    InterfaceList all;
    QMainWindow* window = nullptr;

    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString messages()
    {
        auto* edit = window->findChild<QWidget*>("Dock5")->findChild<QPlainTextEdit*>();
        return edit ? edit->toPlainText() : QString();
    }
    bool messagesContain(const QString& text, int count = 1)
    {
        return QTest::qWaitFor([&] { return messages().count(text) >= count; }, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        settingsDir = dir.filePath("settings");
        programsDir = dir.filePath("programs");
        copiesDir = dir.filePath("copies");
        for (const QString& p : {settingsDir, programsDir, copiesDir})
            QVERIFY(QDir().mkpath(p));
        QVERIFY(QFile::copy(QStringLiteral(DEBUGGER_FIXTURES "/loop.ry"), dir.filePath("loop.ry")));
        QPluginLoader loader(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"));
        auto* tool = qobject_cast<RY_QEL_interface*>(loader.instance());
        QVERIFY2(tool, qPrintable(loader.errorString()));
        owner.segname = "rycontrolinterface";
        SEGINTERFACES* d = tool->initPlugin(qApp, nullptr, &all, &owner, &settingsDir, &programsDir, &copiesDir);
        QVERIFY(d);
        window = qobject_cast<QMainWindow*>(d->object);
        QVERIFY(window);
        QVERIFY(QMetaObject::invokeMethod(window, "debugProgram", Q_ARG(QString, dir.filePath("loop.ry"))));
    }

    // F5 runs the program to its end: compiling, debugging and free reports,
    // the program's output and the end line in the message dock.
    void runToTheEnd()
    {
        QSignalSpy busy(window, SIGNAL(IamBusy(QString,QString,int)));
        QSignalSpy started(window, SIGNAL(onDebugRunQStringBool(QString,bool)));
        QSignalSpy pressed(window, SIGNAL(startPressed()));
        QVERIFY(action("action_start_debug")->isEnabled());
        QVERIFY(!action("action_stop")->isEnabled());
        action("action_start_debug")->trigger();
        QVERIFY(messagesContain("Программа завершена в "));
        QVERIFY2(messages().contains("i 3 \nend 6 \n"), qPrintable(messages()));
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0][1].toBool(), true);
        QList<int> states;
        for (const auto& b : busy)
            states << b[2].toInt();
        QCOMPARE(states, QList<int>({2, 0, 5, 0}));
        QCOMPARE(busy[2][1].toString(), "Отлаживается " + dir.filePath("loop.ry"));
        QVERIFY(!action("action_stop")->isEnabled());
        QVERIFY(action("action_save_2")->isEnabled());
    }

    // F9 on the cursor item (the first statement) and F5 pause before it with
    // the editing actions off; F7 steps; F8 stops with the end line and no error.
    void breakpointStepAndStop()
    {
        action("action_set_breakpoint")->trigger();
        action("action_start_debug")->trigger();
        QVERIFY(messagesContain("Остановка перед операцией int"));
        QVERIFY(action("action_step_into")->isEnabled());
        QVERIFY(action("action_stop_2")->isEnabled());
        QVERIFY(!action("action_save_2")->isEnabled());
        action("action_step_into")->trigger();
        QVERIFY(messagesContain("Остановка перед операцией =", 1));
        QSignalSpy stopped(window, SIGNAL(stopPressed()));
        action("action_stop")->trigger();
        QVERIFY(messagesContain("Программа завершена в ", 2));
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!messages().contains("Program terminated"));
        QVERIFY(!action("action_step_into")->isEnabled());
        action("action_set_breakpoint")->trigger();
    }

    // Ctrl+F5 traces from the first statement to the end.
    void traceRunsToTheEnd()
    {
        action("action_start")->trigger();
        QVERIFY(messagesContain("Программа завершена в ", 3));
        QVERIFY(messages().count("end 6 \n") >= 2);
    }

    // The settings action opens a new settings dialog; OK writes a change to
    // the plug-in's settings file.
    void settingsDialogFromTheWindow()
    {
        action("action_settings_2")->trigger();
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "setingsdlg" && w->isVisible())
                dialog = qobject_cast<QDialog*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        dialog->findChild<QSpinBox*>("HorSpace")->setValue(4);
        dialog->accept();
        QSettings file(settingsDir + "/RY_DBG.pst", QSettings::IniFormat);
        QCOMPARE(file.value("ViewSettings/ProgramText/DistanciesAndSizes/HorSpace").toInt(), 4);
    }

    void cleanupTestCase()
    {
        if (window)
            QMetaObject::invokeMethod(window, "slExit");
    }
};

QTEST_MAIN(RunWindowTest)
#include "tst_debugger_runwindow.moc"
