/*
 * Carries a program's message box into the GUI thread and its answer back. openFromProgram claims
 * the block's single slot and queues _message, which stores the parameters and either asks the
 * panel through sendBox or opens the box at once. The close, time-out, closebox and destruction
 * paths all end in finish, which releases the one semaphore permit that waitFromProgram takes.
 */
#include "askvalue.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextCodec>
#include <QTimer>

#include <climits>

#include "programtext.h"

// A time-out of this value, like 0, leaves the box open.
constexpr uint noTimeout = 0x7FFFFFFF;

bool AskValue::openFromProgram(uint boxIcon, const char *boxText, const char *informative, const char *detailed,
                               uint boxButtons, uint boxDefault, uint boxTimeout)
{
    // A second open fails until waitFromProgram has taken the first box's answer and cleared
    // asked.
    if (asked.exchange(true))
        return false;
    QTextCodec *codec = programTextCodec(codecName);
    // Texts are converted here, in the program's thread, so the queued call carries QString copies
    // rather than the program's pointers; a null text becomes empty.
    const auto national = [codec](const char *t) { return codec->toUnicode(t ? t : ""); };
    QMetaObject::invokeMethod(this, "_message", Qt::QueuedConnection, Q_ARG(uint, boxIcon),
                              Q_ARG(QString, national(boxText)), Q_ARG(QString, national(informative)),
                              Q_ARG(QString, national(detailed)), Q_ARG(uint, boxButtons), Q_ARG(uint, boxDefault),
                              Q_ARG(uint, boxTimeout));
    return true;
}

bool AskValue::waitFromProgram(uint ms, uint *answer)
{
    // On a time-out asked stays set, so the program can wait again for the same box.
    if (!finished.tryAcquire(1, int(qMin<uint>(ms, INT_MAX))))
        return false;
    if (answer)
        *answer = uint(result);
    asked = false;
    return true;
}

void AskValue::closeFromProgram() { QMetaObject::invokeMethod(this, "closebox", Qt::QueuedConnection); }

void AskValue::_message(uint boxIcon, QString boxText, QString informative, QString detailed, uint boxButtons,
                        uint boxDefault, uint boxTimeout)
{
    icon = boxIcon;
    text = boxText;
    informativeText = informative;
    detailedText = detailed;
    buttons = boxButtons;
    defaultButton = boxDefault;
    timeout = boxTimeout;
    pending = true;
    // A joined panel answers through fakeIntegrator; with no receiver the box opens at once
    // without a parent.
    if (receivers(SIGNAL(sendBox(QWidget*))) > 0)
        emit sendBox(nullptr); // the panel answers with itself
    else
        fakeIntegrator(nullptr);
}

// Every panel answer reaches here, also those for widget blocks joining the
// panel: only a pending message opens a box.
void AskValue::fakeIntegrator(Integrator *board)
{
    if (!pending)
        return;
    // Cleared first, so each request opens only one box, however many panel answers follow.
    pending = false;
    QWidget *parent = nullptr;
    if (board)
        QMetaObject::invokeMethod(integratorHead(board), "_getDialog", Qt::AutoConnection,
                                  Q_RETURN_ARG(QWidget *, parent));
    showBox(parent);
}

void AskValue::showBox(QWidget *parent)
{
    box = new QMessageBox(parent);
    boxFinished = false;
    box->setIcon(QMessageBox::Icon(icon));
    box->setText(text);
    box->setInformativeText(informativeText);
    box->setDetailedText(detailedText);
    box->setStandardButtons(QMessageBox::StandardButtons(buttons));
    box->setDefaultButton(QMessageBox::StandardButton(defaultButton));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
    connect(box, &QObject::destroyed, this, &AskValue::zerobox);
    QMessageBox *shown = box;
    connect(box, &QDialog::finished, this, [this, shown]() {
        QAbstractButton *clicked = shown->clickedButton();
        finish(clicked ? int(shown->standardButton(clicked)) : 0);
    });
    // In 64 bits: no time-out wraps round to a short one.
    const qint64 ms = qint64(timeout) * 1000;
    // A time-out of 1 gives 1000 ms; 3000000 gives 3e9 ms, above INT_MAX, so no timer starts and
    // the box stays open.
    if (timeout != 0 && timeout != noTimeout && ms <= INT_MAX)
        QTimer::singleShot(int(ms), box, [shown]() { shown->done(0); });
    box->show();
}

void AskValue::finish(int answer)
{
    // finished and destroyed can both arrive for one box; only the first gives an answer and a
    // permit.
    if (boxFinished)
        return;
    boxFinished = true;
    result = answer;
    finished.release();
}

void AskValue::closebox()
{
    if (box)
        box->done(0);
}

// A box destroyed before it finished (its parent window went) still answers.
void AskValue::zerobox()
{
    box = nullptr;
    finish(0);
}

void AskValue::turnMeOn(bool on)
{
    // Switching on does nothing; switching off closes an open box, which answers 0.
    if (!on)
        closebox();
}
