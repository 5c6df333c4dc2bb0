#pragma once
// The one way every part of the system asks or tells the user something in a
// message box. With VOREL15_HEADLESS_MESSAGES=1 no window is shown: one line
// "<kind>: <title>: <text>" goes to standard error and the default answer is taken.

#include <QMessageBox>
#include <functional>

enum class MessageKind { Critical, Warning, Information, Question };

QMessageBox::StandardButton showMessage(MessageKind kind, QWidget *parent, const QString &title,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Tests script the answers of this module's message boxes through a handler.
using MessageHandler = std::function<QMessageBox::StandardButton(
    MessageKind, const QString &title, const QString &text, QMessageBox::StandardButtons,
    QMessageBox::StandardButton defaultButton)>;
void setMessageHandler(MessageHandler handler);

bool headlessMessages();
