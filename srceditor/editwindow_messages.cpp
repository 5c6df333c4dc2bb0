// The compiler's messages: errors marked in their programs, and the console
// of time-stamped lines, the newest in red.

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTime>
#include <cstring>

#include "compilemessage.h"
#include "editwindow.h"
#include "editwindow_form.h"
#include "messages.h"
#include "ryerrortexts.h"
#include "rysourcecode.h"
#include "sourcetext.h"

namespace {

// Looks texts up under the "EditWindow" translation context, the same one the search file's tr
// uses.
QString tr(const char *text) { return QCoreApplication::translate("EditWindow", text); }

// Selects the whole line holding cursor and makes it the console's cursor; with a selection
// present, setCurrentCharFormat recolours the selected text itself, not only text typed later.
void colourLine(QPlainTextEdit *console, QTextCursor cursor, Qt::GlobalColor colour)
{
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    console->setTextCursor(cursor);
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    console->setCurrentCharFormat(format);
}

// A compile error's text, with the name found at the error's place where the text names it.
QString compileErrorText(const CompileMessage &m)
{
    // With no name, "%1 " is removed together with its space so no double blank is left: for code
    // 60, name "x" gives "Переменная x читается до конца своего объявления", and an empty name
    // gives "Переменная читается до конца своего объявления".
    QString text = QString::fromUtf8(ryru::ry_compile_error_text(m.code));
    return text.replace(m.name.isEmpty() ? QStringLiteral("%1 ") : QStringLiteral("%1"), m.name);
}

} // namespace

// Decodes one compiler line and acts on its kind. Failures emit compilerErrorFound(true) and Ready
// emits false. A Busy reply to the window's own compile and Other notices emit nothing.
void EditWindow::parseMessage(QString text)
{
    const CompileMessage m = readCompileMessage(text);
    switch (m.kind) {
    case CompileMessage::CompileError: {
        // Only the base name before the last extension is kept ("/dir/prog.ry" gives "prog"), as
        // programs are opened and tabbed by that name.
        const QString program = QFileInfo(m.file).completeBaseName();
        switchOrLoad(program);
        RySourceCode *code = currentCode();
        // switchOrLoad may leave another tab current when the file cannot be opened; comparing the
        // tab text keeps the mark out of the wrong program.
        if (!code || currentTabText() != program) {
            showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"),
                        tr("Не найден файл \n\n") + m.file + tr("\n\nневозможно установить место ошибки."));
            return;
        }
        // The line is 1-based and the column counts characters from the line's start, as markError
        // expects.
        code->markError(int(m.line), m.column, m.code);
        appendErrorLine(m.code, compileErrorText(m));
        show();
        activateWindow();
        emit compilerErrorFound(true);
        return;
    }
    case CompileMessage::SystemError:
        // std::strerror turns the engine's errno value into the C library's message before the
        // rest of the line is appended.
        appendConsoleLine(tr("Системная ошибка! ") + engineWord(std::strerror(m.errorNumber)) + tr(": ") + m.rest);
        emit compilerErrorFound(true);
        return;
    case CompileMessage::Ready:
        appendConsoleLine(tr("Ошибки не обнаружены\n"));
        emit compilerErrorFound(false);
        return;
    case CompileMessage::Busy:
        // While the window's own compile request is outstanding, a busy reply is only recorded:
        // nothing reaches the console and no signal is sent.
        if (sendingOwnCompile) {
            ownCompileRefused = true; // sent again once the engine is free
            return;
        }
        appendConsoleLine(text + QLatin1Char('\n'));
        emit compilerErrorFound(true);
        return;
    case CompileMessage::Other:
        // Progress notices tell nothing of the outcome yet.
        return;
    }
}

// Uses the standard engine text; code 0 is printed without the "Ошибка: " prefix.
void EditWindow::addConsoleErrMsg(uint code) { appendErrorLine(code, QString::fromUtf8(ryru::ry_error_text(code))); }

void EditWindow::appendErrorLine(uint code, const QString &errorText)
{
    appendConsoleLine((code == 0 ? QString() : tr("Ошибка: ")) + errorText + QLatin1Char('\n'));
}

// Keeps exactly the newest entry red: the previous last line is turned black, the time-stamped
// text is inserted at the end, then the new last line is coloured red. Text ending in '\n' leaves
// an empty last line, so moving Up from End reaches the line just written; "12:00:01 Ошибки не
// обнаружены\n" is the line recoloured.
void EditWindow::appendConsoleLine(const QString &text)
{
    QPlainTextEdit *console = ui->consoleEdit;
    QTextCursor cursor = console->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Up);
    colourLine(console, cursor, Qt::black);
    // Insertion always goes to the end, wherever the user last clicked in the console.
    cursor.movePosition(QTextCursor::End);
    console->setTextCursor(cursor);
    console->insertPlainText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + text);
    cursor = console->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Up);
    colourLine(console, cursor, Qt::red);
    cursor.movePosition(QTextCursor::End);
    console->setTextCursor(cursor);
    // Forces a repaint so the colour changes show at once.
    console->viewport()->update();
}

// The button empties the console; colouring then starts again from an empty document.
void EditWindow::on_pushButton_clicked() { ui->consoleEdit->clear(); }
