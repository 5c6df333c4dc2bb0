// Drives a program-running block whose stop handler never ends by itself.
// Switched on, it waits for the program's start mark on its input, presses
// Hold, lets the stop handler run for a while, presses Hold a second time and
// measures how long the run then takes to end (the host counts nothing
// running). It does so twice, pressing Run in between and waiting for the
// program's next start mark, and then ends the program.
//
// It reports "heldEndedMs" (from each second Hold to its run's end), "starts"
// (start marks seen) and "faults" (a state that did not change for 10 s).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {"Метки", "QString,QVariant", "1marker(QString,QVariant)", 0, 0, 0},
    {nullptr, "RunOrHoldProcessingBool", "2pressRunHold(bool)", 0, 0, 0},
    {nullptr, "exitRequested", "2exitRequested()", 0, 0, 0},
    {nullptr, "_changeRunningNumberBoolUint", "1runningNumber(bool,uint)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Останов", "fixprogramstops", ":/new/prefix1/save-icon.png", "Тестовые", nullptr, rows,
    sizeof rows / sizeof rows[0], 0, 1, nullptr, InvokableConstructor, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr int runs = 2;
constexpr int handlerRunsMs = 400;
constexpr int stuckMs = 10000;

} // namespace

class ProgramStops : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE ProgramStops() : PluginInterface(staticDescriptor)
    {
        stepper.setInterval(5);
        connect(&stepper, &QTimer::timeout, this, &ProgramStops::step);
    }

signals:
    void pressRunHold(bool on);
    void exitRequested();

public slots:
    // The scheme's first Run starts the sequence; the Runs and Holds it presses itself change nothing.
    void turnMeOn(bool on)
    {
        if (!on || state != Idle)
            return;
        enter(Starting);
        stepper.start();
    }
    void marker(QString, QVariant) { ++starts; }
    void runningNumber(bool, uint count) { running = count; }

private:
    enum State { Idle, Starting, Held, HeldAgain, Done };

    void enter(State next)
    {
        state = next;
        inState.start();
    }

    void step()
    {
        switch (state) {
        case Starting:
            if (starts == stops + 1) {
                enter(Held);
                emit pressRunHold(false);
            }
            break;
        case Held:
            if (inState.elapsed() >= handlerRunsMs) {
                enter(HeldAgain);
                emit pressRunHold(false);
            }
            break;
        case HeldAgain:
            if (running == 0) {
                heldEndedMs << inState.elapsed();
                if (++stops == runs) {
                    finish();
                    return;
                }
                enter(Starting);
                emit pressRunHold(true);
            }
            break;
        case Idle:
        case Done:
            return;
        }
        if (state != Done && inState.elapsed() > stuckMs) {
            faults << QStringLiteral("stuck in state %1 of run %2").arg(int(state)).arg(stops + 1);
            finish();
        }
    }

    void finish()
    {
        enter(Done);
        stepper.stop();
        QStringList ended;
        for (qint64 ms : std::as_const(heldEndedMs))
            ended << QString::number(ms);
        writeReport("fixprogramstops", descriptor.instance,
                    {{"heldEndedMs", ended.join(QLatin1Char(','))}, {"starts", starts},
                     {"faults", faults.join(QLatin1Char('|'))}});
        emit exitRequested();
    }

    QTimer stepper;
    QElapsedTimer inState;
    State state = Idle;
    int starts = 0, stops = 0;
    QList<qint64> heldEndedMs;
    uint running = 0;
    QStringList faults;
};

#include "fixprogramstops.moc"
