/*
 * Shows a message through a test handler when one is set, otherwise as a single line on standard
 * error when headless mode is on, otherwise through the matching QMessageBox call. The handler is
 * a function-local static, so it exists on first use, and setting an empty function restores the
 * other paths.
 */
#include "messages.h"

#include <QCoreApplication>
#include <cstdio>

static MessageHandler &handlerSlot()
{
    static MessageHandler handler;
    return handler;
}

void setMessageHandler(MessageHandler handler) { handlerSlot() = std::move(handler); }

bool headlessMessages() { return qEnvironmentVariable("VOREL15_HEADLESS_MESSAGES") == QLatin1String("1"); }

static const char *kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Critical:
        return "critical";
    case MessageKind::Warning:
        return "warning";
    case MessageKind::Information:
        return "information";
    case MessageKind::Question:
        return "question";
    }
    return "information";
}

static QMessageBox::StandardButton defaultAnswer(QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    // The answer is the explicit default, else the lowest standard button offered, else Ok; Yes|No
    // gives Yes because its flag is lower.
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons & bit)
            return QMessageBox::StandardButton(bit);
    return QMessageBox::Ok;
}

QMessageBox::StandardButton showMessage(MessageKind kind, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (handlerSlot())
        return handlerSlot()(kind, title, text, buttons, defaultButton);
    if (headlessMessages()) {
        QString oneLine = text;
        // Newlines become a literal backslash-n so each message stays on one line.
        oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::fprintf(stderr, "%s: %s: %s\n", kindName(kind), title.toUtf8().constData(),
                     oneLine.toUtf8().constData());
        std::fflush(stderr);
        return defaultAnswer(buttons, defaultButton);
    }
    switch (kind) {
    case MessageKind::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    case MessageKind::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case MessageKind::Information:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    case MessageKind::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    }
    return QMessageBox::NoButton;
}
