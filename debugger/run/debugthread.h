// The thread a debugged program runs on, and the hook the engine calls on it
// before every operation: it decides whether the program pauses there and, if
// so, holds the thread until the window resumes it.
#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

#include "programtree.h"

class QTextCodec;

class DebugThread : public QThread {
    Q_OBJECT

public:
    explicit DebugThread(QObject* parent);
    ~DebugThread() override;

    // Set from the GUI thread, read by the hook on the debug thread.
    void setStepMode(bool step);
    bool stepMode() const { return stepping.load(std::memory_order_relaxed); }
    OperationCall* nextStopTarget() const { return nextStop.load(std::memory_order_relaxed); }
    // Lets a paused program go on; a resume that comes before the thread
    // waits is kept, so it never waits for one that was already given.
    void resume();
    // The operation a failed run stopped at (null after a clean end or a stop);
    // read once the thread has finished.
    OperationCall* failedOperation() const { return failedAt.load(); }

    // The hook: installed by the constructor for the life of the module.
    static void onOperation(OPERHEADER* record);
    // Engine output while a program runs: the debug thread waits until the
    // window has shown it; any other thread hands it over directly.
    static void consoleOutput(const char* text);

    void setDirectOutput(std::function<void(const QString&)> output) { directOutput = std::move(output); }
    // The codec the program's output leaves it with; set before the thread starts.
    void setOutputCodec(QTextCodec* codec) { outputCodec = codec; }

signals:
    void sigConsoleMessage(QString text);
    void sigPauseExecution(OPERHEADER* record);

public slots:
    void slReceiveNextStop(OperationCall* operation);

protected:
    void run() override;

private:
    void pauseExecution(OPERHEADER* record);

    std::atomic<bool> stepping{false};
    std::atomic<OperationCall*> nextStop{nullptr};
    std::atomic<OPERHEADER*> currentRecord{nullptr};
    std::atomic<OperationCall*> failedAt{nullptr};
    QMutex pauseLock;
    bool resumed = false;
    std::function<void(const QString&)> directOutput;
    QTextCodec* outputCodec = nullptr;
};

// A breakpoint flag, shared between the GUI thread (toggling) and the hook.
inline bool hasBreakpoint(OperationCall* operation)
{
    return std::atomic_ref<uint8_t>(operation->breakpoint).load(std::memory_order_relaxed) != 0;
}
inline void setBreakpoint(OperationCall* operation, bool on)
{
    std::atomic_ref<uint8_t>(operation->breakpoint).store(on ? 1 : 0, std::memory_order_relaxed);
}
