#include "debuggerviews.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "debuggersettings.h"
#include "ry/engine.h"
#include "ryerrortexts.h"

Dock5::Dock5(QWidget* parent) : QDockWidget(parent), edit(new QPlainTextEdit(this))
{
    setObjectName("Dock5");
    setWindowTitle(tr("Сообщения"));
    edit->setReadOnly(true);
    if (debuggerSettings)
        edit->setMaximumBlockCount(int(debuggerSettings->max_console_lines));
    setWidget(edit);
}

void Dock5::appendText(const QString& text)
{
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

void Dock5::showEngineErrors()
{
    const int code = ry_state.error_code;
    QString message;
    if (code == 82)
        message = tr("Здесь нечего вставить");
    else if (code == 83)
        message = tr("Недостаточно памяти");
    else
        message = tr(ryru::ry_error_text(ry_state.ext_error_messages, unsigned(code)));
    appendText(tr("Ошибка (") + QDateTime::currentDateTime().toString("dd/MM/yy hh:mm:ss") + "): " + message + "\n");
}

QString Dock5::text() const
{
    return edit->toPlainText();
}
