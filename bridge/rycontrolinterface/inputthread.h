#pragma once
// The thread in which input values wait for the program: an event loop of its
// own, so that values queued to it are handed over one at a time, in order.

#include <QByteArray>
#include <QThread>
#include <QVariant>

#include <atomic>

class ProgramHandOver;
class QTextCodec;

class InputThread : public QThread {
    Q_OBJECT

public:
    explicit InputThread(ProgramHandOver &handOver);

    // Converts one value (bool, int, uint, double or text) and hands it over;
    // 1 when the program received it, 0 when nothing was handed over.
    int deliverInput(int input, const QString &sender, const QVariant &value, quint64 generation);
    void setCodec(QTextCodec *codec);

protected:
    void run() override;

private:
    ProgramHandOver &handOver;
    // Replaced by a settings exchange in the GUI thread while values arrive.
    std::atomic<QTextCodec *> codec{nullptr};
    QByteArray stringValue8;
};
