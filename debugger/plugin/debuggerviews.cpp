/*
 * Implements Dock5, the dock that shows messages and statistics. It has a row with a clear button
 * and a status label above a read-only, fixed-font text view. Text is always added at the end of
 * the view. Error lines carry a timestamp prefix built by stamp(), and showEngineErrors turns the
 * engine's current error code into one such line.
 */
#include "debuggerviews.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "debuggersettings.h"
#include "ry/engine.h"
#include "ryerrortexts.h"

namespace {

QString stamp()
{
    // Produces a prefix with the current time in dd/MM/yy hh:mm:ss form, followed by a colon and a
    // space.
    return QObject::tr("Ошибка (") + QDateTime::currentDateTime().toString("dd/MM/yy hh:mm:ss") + "): ";
}

} // namespace

Dock5::Dock5(QWidget* parent) : QDockWidget(parent)
{
    // named, so the window layout restores its place
    setObjectName("Dock5");
    setWindowTitle(tr("Вывод сообщений и статистика"));
    setFocusPolicy(Qt::WheelFocus);
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* frame = new QFrame(box);
    frame->setMidLineWidth(1);
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* clear = new QPushButton(tr("&Очистить"), frame);
    clear->setMinimumSize(70, 25);
    clear->setMaximumSize(120, 25);
    grid->addWidget(clear, 0, 0, Qt::AlignLeft);
    status = new QLabel(frame);
    status->setObjectName("status");
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(status, 0, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);
    edit = new QPlainTextEdit(box);
    edit->setReadOnly(true);
    edit->setFont(QFont(QStringLiteral("Courier"), 8));
    // The line cap applies only when settings are loaded. QPlainTextEdit then drops the oldest
    // blocks beyond the cap, and a cap of 0 means no limit.
    if (debuggerSettings)
        edit->setMaximumBlockCount(int(debuggerSettings->max_console_lines));
    layout->addWidget(edit);
    setWidget(box);
    connect(clear, &QPushButton::clicked, this, &Dock5::clearOutput);
}

void Dock5::appendText(const QString& text)
{
    // Inserting through a cursor on the document ignores any selection the user made in the view.
    // Moving the view's cursor to the end afterwards scrolls to the newest text. No newline is
    // added, so callers supply their own.
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    edit->moveCursor(QTextCursor::End);
    edit->viewport()->update();
}

void Dock5::showMessage(const QString& text)
{
    appendText(stamp() + text + "\n");
}

// Codes 82 to 84 have texts here and codes below 82 come from the engine's table. For a code above
// 84 the message stays empty and the line holds only the stamp.
void Dock5::showEngineErrors()
{
    const int code = ry_state.error_code;
    QString message;
    if (code == 82)
        message = tr("Невозможно скопировать");
    else if (code == 83)
        message = tr("Ошибка памяти, невозможно создать объект");
    else if (code == 84)
        message = tr("Невозможно скрыть блок, в нем временная остановка при отладке");
    else if (code < 82)
        message = tr(ryru::ry_error_text(ry_state.ext_error_messages, unsigned(code)));
    appendText(stamp() + message + "\n");
}

void Dock5::setStatusText(const QString& text)
{
    status->setText(text);
}

// A value of 0 or less removes the limit.
void Dock5::setMaxLines(int lines)
{
    edit->setMaximumBlockCount(lines);
}

void Dock5::clearOutput()
{
    edit->clear();
}

QString Dock5::text() const
{
    return edit->toPlainText();
}
