/*
 * Runs one pass of the serialiser over the owner's block. It reads the block's shape and element
 * type under the block's lock, then emits values frame by frame, each converted to that type. The
 * owner's on flag and settings are re-read at every step, so switching off ends the pass early.
 */
#include "aserializer.h"

#include <cmath>
#include <limits>

#include "instancenames.h"

namespace {

qint64 truncated(double value)
{
    // NaN gives 0, and values beyond about ±9.2e18 are clamped so the conversion to qint64 stays
    // defined; otherwise it truncates toward zero, e.g. -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// A stored element in the type the pass emits; 0 of that type when there is none.
QVariant asOutput(const QVariant &stored, QMetaType::Type type)
{
    const int from = stored.typeId();
    switch (type) {
    case QMetaType::Int:
        if (from == QMetaType::Double)
            return QVariant(qint32(truncated(stored.toDouble())));
        return QVariant(qint32(from == QMetaType::UInt ? stored.toUInt() : uint(stored.toInt())));
    case QMetaType::UInt:
        if (from == QMetaType::Double)
            return QVariant(quint32(quint64(truncated(stored.toDouble()))));
        return QVariant(quint32(from == QMetaType::Int ? uint(stored.toInt()) : stored.toUInt()));
    default:
        switch (from) {
        case QMetaType::Int:
            return QVariant(double(stored.toInt()));
        case QMetaType::UInt:
            return QVariant(double(stored.toUInt()));
        default:
            return QVariant(stored.toDouble());
        }
    }
}

} // namespace

ProcessingThread::~ProcessingThread() { wait(); }

void ProcessingThread::run()
{
    BufferedSignal &block = owner->block;
    block.lock.acquire();
    const quint64 frameBytes = quint64(qMax(block.channels, 0)) * quint64(block.bytesPerElement);
    // Whole frames only: 20 bytes of two-channel 4-byte elements make 2 frames; zero channels give
    // 0 frames and no output.
    const quint64 frames = frameBytes ? quint64(block.data().size()) / frameBytes : 0;
    const unsigned channels = unsigned(qMax(block.channels, 0));
    const QMetaType::Type type = block.elementType;
    block.lock.release();
    if (!frames || (type != QMetaType::Int && type != QMetaType::UInt && type != QMetaType::Double))
        return;

    const QString pin = instanceObjectName(&owner->descriptor);
    // Settings are read at each step, so a change applies at once.
    for (quint64 f = 0; f < frames && owner->on; f += 1 + quint64(owner->skipSamples)) {
        const unsigned chosen = owner->channel;
        // A setting below the channel count emits only that channel; otherwise every channel in
        // order, e.g. setting 2 with 2 channels emits channels 0 and 1.
        const unsigned first = chosen < channels ? chosen : 0;
        const unsigned last = chosen < channels ? chosen : channels - 1;
        for (unsigned c = first; c <= last; ++c)
            emit owner->output(pin, asOutput(block.readValue(uint(f), c), type));
    }
}
