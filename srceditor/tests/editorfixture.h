/*
 * FakeTables builds operation and literal descriptions from strings it keeps alive and hands them
 * to the window as ARRAY ranges through tablesAnswer. EditorFixture creates the TextEdit plugin
 * with its window in a temporary directory made current. It replaces the message handler, so each
 * box is recorded as "title: text" and answered from a queue the test fills, and it records every
 * changeVariant key and value. It also offers file helpers, tab lookup by name and the last value
 * written for a key. Add every table entry before calling answer.
 */
#pragma once
// An editor window of this process in a throw-away programs directory, with
// engine tables of a few names; message boxes are recorded and answered by
// the test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editwindow.h"
#include "editwindow_form.h"
#include "messages.h"
#include "rysourcecode.h"
#include "textedit.h"

// Engine tables as the compile-and-save engine hands them out.
struct FakeTables {
    QList<QByteArray> texts;
    QList<FUNCDESC> operations;
    QList<LITDESC> literals;
    ARRAY operationArray{}, literalArray{};

    // The returned pointer is the stored byte array's data, which stays valid while texts holds
    // it.
    const char *keep(const QByteArray &text)
    {
        texts.append(text);
        return texts.last().constData();
    }
    void addOperation(const QByteArray &name, const QByteArray &display = QByteArray())
    {
        FUNCDESC f{};
        f.name = keep(name);
        f.display_name = display.isEmpty() ? nullptr : const_cast<char *>(keep(display));
        operations.append(f);
    }
    void addLiteral(const QByteArray &name, const QByteArray &second = QByteArray())
    {
        LITDESC l{};
        l.name = const_cast<char *>(keep(name));
        l.second_name = second.isEmpty() ? nullptr : const_cast<char *>(keep(second));
        literals.append(l);
    }
    void answer(EditWindow *window)
    {
        texts.reserve(1000);
        // Each range runs from the first element to one past the last, with the element size;
        // entries added after this call lie outside it.
        operationArray = {reinterpret_cast<char *>(operations.data()), nullptr,
                          reinterpret_cast<char *>(operations.data() + operations.size()), nullptr,
                          uint32_t(sizeof(FUNCDESC)), 0};
        literalArray = {reinterpret_cast<char *>(literals.data()), nullptr,
                        reinterpret_cast<char *>(literals.data() + literals.size()), nullptr, uint32_t(sizeof(LITDESC)),
                        0};
        window->tablesAnswer(&operationArray, &literalArray);
    }
};

class EditorFixture {
public:
    EditorFixture()
    {
        QDir::setCurrent(dir.path());
        // Answers come from answers in order; when it is empty the box's default button is taken,
        // or Ok without one.
        setMessageHandler([this](MessageKind, const QString &title, const QString &text, QMessageBox::StandardButtons,
                                 QMessageBox::StandardButton defaultButton) {
            boxes << title + ": " + text;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
        });
        plugin = new TextEdit;
        window = plugin->window;
        settings = plugin->exchangeSettings(SettingsList(), nullptr, nullptr);
        QObject::connect(window, &EditWindow::changeVariant, window,
                         [this](QString key, QVariant value, bool, bool) { written.append({key, value}); });
    }
    ~EditorFixture()
    {
        delete window;
        delete plugin;
        // The handler is removed only after both objects are gone, so boxes shown while they are
        // destroyed are still recorded.
        setMessageHandler(nullptr);
        QDir::setCurrent(QDir::tempPath());
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile f(dir.filePath(name));
        // A missing file reads as "<missing>", so a comparison fails with a readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    Ui_EditWindow *ui() const { return window->ui; }
    RySourceCode *code(const QString &name) const
    {
        for (int i = 0; i < ui()->tabWidget->count(); ++i)
            if (ui()->tabWidget->tabText(i) == name)
                return window->codeOfTab(i);
        return nullptr;
    }
    QStringList listTexts(QListWidget *list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QVariant lastWritten(const QString &key) const
    {
        // Searches from the end, so the newest write of the key wins; an invalid QVariant means it
        // was never written.
        for (auto it = written.crbegin(); it != written.crend(); ++it)
            if (it->first == key)
                return it->second;
        return QVariant();
    }

    QTemporaryDir dir;
    TextEdit *plugin = nullptr;
    EditWindow *window = nullptr;
    SettingsList settings;
    QStringList boxes;
    QList<QMessageBox::StandardButton> answers;
    QList<std::pair<QString, QVariant>> written;
};
