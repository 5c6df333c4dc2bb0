// Drives a program-running block through many runs and checks that they end
// cleanly. Switched on, it feeds the block's inputs 1 and 2 every millisecond
// with values marked by the cycle they are sent in, and for each cycle presses
// Run, waits until the program reports its start on output 2, presses Hold a
// few milliseconds later and waits until the program's stop handler has
// reported on output 2 and the host counts nothing running. Every other cycle
// it rewrites the block's program source with the other of two programs (the
// test writes the first).
// After FIXPROGRAMSOAK_CYCLES cycles (default 100) it ends the program.
//
// It records as faults: an echo of a value outside a run, of another
// cycle's value or of a value echoed before, a start without a stop or a stop
// without a start, the start report of the wrong program, a run-time error,
// and a state that does not change for 20 s (then it ends the program at once).

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {"Вход 1", "QString,QVariant", "2feedFirst(QString,QVariant)", 0, 0, 0},
    {"Вход 2", "QString,QVariant", "2feedSecond(QString,QVariant)", 0, 0, 0},
    {"Эхо", "QString,QVariant", "1echo(QString,QVariant)", 0, 0, 0},
    {"Метки", "QString,QVariant", "1marker(QString,QVariant)", 0, 0, 0},
    {nullptr, "RunOrHoldProcessingBool", "2pressRunHold(bool)", 0, 0, 0},
    {nullptr, "exitRequested", "2exitRequested()", 0, 0, 0},
    {nullptr, "_changeRunningNumberBoolUint", "1runningNumber(bool,uint)", 0, 0, 0},
    {nullptr, "RyRuntimeErrorMsgUInt", "1runtimeError(QString,uint,char**)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Испытатель", "fixprogramsoak", ":/new/prefix1/save-icon.png", "Тестовые", nullptr, rows,
    sizeof rows / sizeof rows[0], 0, 1, nullptr, InvokableConstructor, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// The two programs differ in the start mark they send on output 2; both send
// 2 there from their stop handler and echo every input value on output 1.
QByteArray program(int startMark)
{
    return "uint in0 0;\nuint in1 1;\nuint out0 0;\nuint out1 1;\nint v;\nint w;\n"
           "onstop { send out1 2; };\n"
           "send out1 " + QByteArray::number(startMark) + ";\n"
           "oninput in0 { getinput v; send out0 v; };\n"
           "oninput in1 { getinput w; send out0 w; };\n"
           "loop { delay 1; };\n";
}

constexpr int stopMark = 2;
constexpr qint64 cycleMark = 100000;
constexpr int stuckMs = 20000;

} // namespace

class ProgramSoak : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE ProgramSoak() : PluginInterface(staticDescriptor)
    {
        const int cycles = qEnvironmentVariableIntValue("FIXPROGRAMSOAK_CYCLES");
        lastCycle = cycles > 0 ? cycles : 100;
        feeder.setInterval(1);
        connect(&feeder, &QTimer::timeout, this, &ProgramSoak::feed);
        stepper.setInterval(1);
        connect(&stepper, &QTimer::timeout, this, &ProgramSoak::step);
    }

signals:
    void feedFirst(QString pin, QVariant value);
    void feedSecond(QString pin, QVariant value);
    void pressRunHold(bool on);
    void exitRequested();

public slots:
    // The scheme's first Run starts the soak; the Run and Hold it presses itself change nothing.
    void turnMeOn(bool on)
    {
        if (!on || started)
            return;
        started = true;
        cycle = 1; // the scheme's Run starts the first run, with the program the test wrote
        enter(Starting);
        feeder.start();
        stepper.start();
    }
    void echo(QString, QVariant value)
    {
        const qint64 v = value.toLongLong();
        if (!inRun)
            fault(QStringLiteral("echo %1 outside a run").arg(v));
        else if (v / cycleMark != cycle)
            fault(QStringLiteral("echo %1 in the run of cycle %2").arg(v).arg(cycle));
        else if (echoed.contains(v))
            fault(QStringLiteral("echo %1 twice").arg(v));
        echoed.insert(v);
        ++echoes;
    }
    void marker(QString, QVariant value)
    {
        const int mark = value.toInt();
        if (mark == stopMark) {
            if (!inRun)
                fault(QStringLiteral("stop handler without a start in cycle %1").arg(cycle));
            inRun = false;
            ++stops;
            return;
        }
        if (inRun)
            fault(QStringLiteral("second start in cycle %1").arg(cycle));
        if (mark != expectedMark())
            fault(QStringLiteral("start mark %1 in cycle %2").arg(mark).arg(cycle));
        inRun = true;
        ++starts;
    }
    void runningNumber(bool, uint count) { running = count; }
    void runtimeError(QString text, uint code, char **)
    {
        fault(QStringLiteral("run-time error %1 in cycle %2: %3").arg(code).arg(cycle).arg(text.trimmed()));
    }

private:
    enum State { Starting, Running, Holding, Done };

    int expectedMark() const { return (cycle / 2) % 2 == 0 ? 1 : 3; }

    void writeProgram()
    {
        QFile source(QStringLiteral("Ry-интерфейс.0.ry"));
        if (source.open(QIODevice::WriteOnly))
            source.write(program(expectedMark()));
    }

    void enter(State next)
    {
        state = next;
        inState.start();
    }

    void feed()
    {
        const QString pin = QStringLiteral("Испытатель.0");
        ++sequence;
        const qint64 value = cycle * cycleMark + sequence % cycleMark;
        if (sequence % 2)
            emit feedFirst(pin, QVariant(int(value)));
        else
            emit feedSecond(pin, QVariant(int(value)));
    }

    void step()
    {
        if (state != Done && inState.elapsed() > stuckMs) {
            fault(QStringLiteral("cycle %1 stuck in state %2").arg(cycle).arg(int(state)));
            finish();
            return;
        }
        switch (state) {
        case Starting:
            if (inRun && starts == cycle) {
                holdAfterMs = QRandomGenerator::global()->bounded(1, 20);
                enter(Running);
            }
            return;
        case Running:
            if (inState.elapsed() >= holdAfterMs) {
                enter(Holding);
                emit pressRunHold(false);
            }
            return;
        case Holding:
            if (inRun || stops != cycle || running != 0)
                return;
            report();
            if (cycle == lastCycle) {
                finish();
                return;
            }
            ++cycle;
            if (cycle % 2 == 0)
                writeProgram();
            // Run compiles the changed source first, in an event loop of the
            // host's that calls this step again meanwhile.
            enter(Starting);
            emit pressRunHold(true);
            return;
        case Done:
            return;
        }
    }

    void fault(const QString &text)
    {
        if (faults.size() < 20)
            faults << text;
        report();
    }

    void report()
    {
        writeReport("fixprogramsoak", descriptor.instance,
                    {{"cycles", stops}, {"starts", starts}, {"stops", stops}, {"echoes", echoes},
                     {"faults", faults.join(QLatin1Char('|'))}});
    }

    void finish()
    {
        enter(Done);
        feeder.stop();
        stepper.stop();
        report();
        emit exitRequested();
    }

    QTimer feeder, stepper;
    QElapsedTimer inState;
    State state = Done;
    bool started = false;
    bool inRun = false;
    int cycle = 0, lastCycle = 0, starts = 0, stops = 0, holdAfterMs = 0;
    qint64 echoes = 0, sequence = 0;
    QSet<qint64> echoed;
    uint running = 0;
    QStringList faults;
};

#include "fixprogramsoak.moc"
