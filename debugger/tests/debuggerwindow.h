// The real RY_DBG plug-in with its window, driven as a user drives it: keys
// to the program view and the choice dock, the item menu, the docks.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "plugincontract.h"

// Test fixture that loads the debugger plug-in with its own settings, program and copy directories
// inside one temporary directory. start must succeed before any other member is used, because they
// all reach the window.
class DebuggerWindow {
public:
    QTemporaryDir dir;
    QString settingsDir, programsDir, copiesDir;
    // Passed to initPlugin as the calling interface; start sets its segment name first.
    SEGINTERFACES owner{};
    InterfaceList all;
    QMainWindow* window = nullptr;

    // Returns false when the plug-in does not load, does not offer the expected interface, or
    // gives back no main window.
    bool start()
    {
        settingsDir = dir.filePath("settings");
        programsDir = dir.filePath("programs");
        copiesDir = dir.filePath("copies");
        for (const QString& p : {settingsDir, programsDir, copiesDir})
            QDir().mkpath(p);
        // The path is built at compile time from the application directory.
        QPluginLoader loader(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"));
        auto* tool = qobject_cast<RY_QEL_interface*>(loader.instance());
        if (!tool)
            return false;
        owner.segname = "rycontrolinterface";
        SEGINTERFACES* d = tool->initPlugin(qApp, nullptr, &all, &owner, &settingsDir, &programsDir, &copiesDir);
        window = d ? qobject_cast<QMainWindow*>(d->object) : nullptr;
        // wakeUp is invoked by name, so a window without that slot fails silently here.
        if (window)
            QMetaObject::invokeMethod(window, "wakeUp");
        return window != nullptr;
    }

    void stop()
    {
        // a new program first: the changes are dropped (the headless answer is No)
        // so that shutting down asks for no file name
        if (window) {
            QMetaObject::invokeMethod(window, "slStop");
            // Waits at most ten seconds for the stop action to be disabled before starting a new
            // program.
            QTest::qWaitFor([&] { return !action("action_stop")->isEnabled(); }, 10000);
            QMetaObject::invokeMethod(window, "slCreateFile");
            QMetaObject::invokeMethod(window, "slExit");
        }
    }

    // A fixture copied into the temporary directory and opened.
    QString open(const QString& fixture)
    {
        const QString path = dir.filePath(fixture);
        // QFile::copy does not overwrite an existing file, so any previous copy is removed first.
        QFile::remove(path);
        QFile::copy(QStringLiteral(DEBUGGER_FIXTURES "/") + fixture, path);
        // Owner read and write let the debugger save the copy even when the fixture itself is
        // read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QMetaObject::invokeMethod(window, "debugProgram", Q_ARG(QString, path));
        return path;
    }

    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QGraphicsView* view() { return window->findChild<QGraphicsView*>(); }
    QWidget* dock(const char* name) { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    // The choice dock's line edit and list are found by type, so each is expected to be the only
    // one of its kind there.
    QLineEdit* choiceLine() { return dock("Dock2")->findChild<QLineEdit*>(); }
    QListWidget* choiceList() { return dock("Dock2")->findChild<QListWidget*>(); }
    QTableWidget* watches() { return dock("Dock1")->findChild<QTableWidget*>(); }

    QStringList choices()
    {
        QStringList shown;
        for (int i = 0; i < choiceList()->count(); ++i)
            shown << choiceList()->item(i)->text();
        return shown;
    }

    // The first line of the operation dock: the name of the operation at the cursor.
    QString operationAtCursor()
    {
        auto* list = dock("Dock3")->findChild<QListWidget*>();
        // Empty when the dock has no list or the list has no lines.
        return list && list->count() ? list->item(0)->text() : QString();
    }

    QString messages() { return dock("Dock5")->findChild<QPlainTextEdit*>()->toPlainText(); }
    bool messagesContain(const QString& text, int count = 1)
    {
        // Polls for up to ten seconds until the text appears at least count times.
        return QTest::qWaitFor([&] { return messages().count(text) >= count; }, 10000);
    }

    // A key to whatever holds the window's focus (the view when nothing does).
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Re-read on each call because an earlier key may have moved the focus.
        QWidget* target = window->focusWidget() ? window->focusWidget() : view();
        QTest::keyClick(target, k, mods);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            // Typed one character at a time, with the target looked up again each time, so a
            // character that moves the focus sends the rest to the new widget.
            QWidget* target = window->focusWidget() ? window->focusWidget() : view();
            QTest::keyClicks(target, QString(c));
        }
    }
    void focusView() { view()->setFocus(Qt::OtherFocusReason); }

    void fill(int mode) { QMetaObject::invokeMethod(window, "fillChoiceList", Q_ARG(int, mode)); }
    bool apply(const QString& text, bool moveOn, int mode)
    {
        bool changed = false;
        // Invoked by name; if the call fails, changed keeps false.
        QMetaObject::invokeMethod(window, "applyChoice", Q_RETURN_ARG(bool, changed), Q_ARG(QString, text),
                                  Q_ARG(bool, moveOn), Q_ARG(int, mode));
        return changed;
    }
    void call(const char* slot) { QMetaObject::invokeMethod(window, slot); }

    // The item menu of the cursor item, as a right click opens it.
    QMenu* itemMenu(int kind)
    {
        QMetaObject::invokeMethod(window, "showItemMenu", Q_ARG(int, kind));
        // Takes the first visible top-level menu that has actions; returns null when the slot
        // showed none.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && !m->actions().isEmpty() && m->isVisible())
                return m;
        return nullptr;
    }
    bool pick(QMenu* menu, const QString& entry)
    {
        if (!menu)
            return false;
        for (QAction* a : menu->actions())
            if (a->text() == entry) {
                // Hidden before the trigger so that the action runs with no menu still open.
                menu->hide();
                a->trigger();
                return true;
            }
        return false;
    }
    QStringList entries(QMenu* menu)
    {
        QStringList texts;
        // Separators are left out; a null menu gives an empty list.
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
        return texts;
    }

    // Runs the program to its end; the new output.
    QString run()
    {
        // Counts the finish messages already shown so that only a new one ends the wait: with two
        // earlier runs it waits for a third.
        const int ends = int(messages().count("Программа завершена в "));
        const int before = int(messages().size());
        action("action_start_debug")->trigger();
        // Empty when no new finish message arrives within ten seconds.
        if (!messagesContain("Программа завершена в ", ends + 1))
            return QString();
        // Everything written after the run began, taken from the length saved before the start.
        return messages().mid(before);
    }

    QString savedSource(const QString& path)
    {
        call("slSaveFile");
        QFile f(path);
        // Read back in the local 8-bit encoding; empty when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
};
