// Answers the message boxes the debugger shows as a user does, with one
// button, and gives a save dialog a file name. A headless run shows no boxes,
// so the headless setting is lifted while an answer stands.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

class BoxAnswer {
public:
    explicit BoxAnswer(QMessageBox::StandardButton button, const QString& saveAs = QString())
        : headless(qgetenv("VOREL15_HEADLESS_MESSAGES"))
    {
        qunsetenv("VOREL15_HEADLESS_MESSAGES");
        // Until a box or dialog has gone it is answered again at every tick:
        // one shown under load may not take the first answer.
        QObject::connect(&timer, &QTimer::timeout, [this, button, saveAs] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                const bool seen = w->property("seenByTest").toBool();
                w->setProperty("seenByTest", true);
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    if (!seen)
                        texts << box->text();
                    if (QAbstractButton* b = box->button(button))
                        b->click();
                } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                    if (!seen)
                        dialogs << dialog->windowTitle();
                    if (saveAs.isEmpty()) {
                        dialog->reject();
                    } else {
                        // typed into the name field, as a user does: selectFile alone may
                        // leave only the directory selected while the dialog reads it
                        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                            name->setText(saveAs);
                        else
                            dialog->selectFile(saveAs);
                        QMetaObject::invokeMethod(dialog, "accept");
                    }
                }
            }
        });
        timer.start(20);
    }
    ~BoxAnswer()
    {
        if (!headless.isNull())
            qputenv("VOREL15_HEADLESS_MESSAGES", headless);
    }

    QStringList texts;   // of the boxes answered
    QStringList dialogs; // titles of the file dialogs answered

private:
    QByteArray headless;
    QTimer timer;
};
