/*
 * Runs an event loop of its own and turns each queued input into the engine's handed-value union
 * with 8-bit text before passing it to ProgramHandOver::handOver, which blocks this thread until
 * the slot is free.
 */
#include "inputthread.h"

#include <QTextCodec>

#include "handover.h"

// Moving the thread object into itself makes queued calls to it run in its own loop.
InputThread::InputThread(ProgramHandOver &handOver) : handOver(handOver) { moveToThread(this); }

void InputThread::setCodec(QTextCodec *national) { codec.store(national, std::memory_order_release); }

void InputThread::run() { exec(); }

int InputThread::deliverInput(int input, const QString &sender, const QVariant &value, quint64 generation)
{
    QTextCodec *const national = codec.load(std::memory_order_acquire);
    RyHandedValue handed{};
    int type = 0;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        type = RY_HANDED_BOOL;
        handed.i = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
        type = RY_HANDED_INT;
        handed.i = value.toInt();
        break;
    case QMetaType::UInt:
        type = RY_HANDED_UINT;
        handed.u = value.toUInt();
        break;
    case QMetaType::Double:
        type = RY_HANDED_FLOAT;
        handed.f = value.toDouble();
        break;
    case QMetaType::QString:
        type = RY_HANDED_STR;
        // Kept in a member so the handed pointer stays valid after return, until the next text
        // replaces it; without a codec the local 8-bit encoding is used.
        stringValue8 = national ? national->fromUnicode(value.toString()) : value.toString().toLocal8Bit();
        handed.text = stringValue8.constData();
        break;
    default:
        return 0; // a type a program cannot take is dropped
    }
    // A local is enough: handOver returns only after receive has been called or the value refused.
    const QByteArray sender8 = national ? national->fromUnicode(sender) : sender.toLocal8Bit();
    return handOver.handOver(input, type, sender8.constData(), handed, generation) ? 1 : 0;
}
