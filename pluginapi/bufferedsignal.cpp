/*
 * Stores frames of interleaved channel values in the QBuffer's byte array: 4 bytes per element for
 * Int or UInt, 8 for Double. A one-permit semaphore guards the bytes. It starts with no permit
 * until the constructor finishes, and each method that touches the bytes takes it through Held for
 * its whole scope. Element (frame, channel) sits at byte (channel + frame × channels) × width, and
 * the frame count is the byte size divided by the frame width.
 */
#include "bufferedsignal.h"

#include <cstring>
#include <stdexcept>

// Byte width of a supported type, or fallback for any other; a fallback of 0 serves as a support
// test.
static int widthOf(QMetaType::Type type, int fallback)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return 4;
    case QMetaType::Double:
        return 8;
    default:
        return fallback;
    }
}

namespace {
// Holds the semaphore for its scope, so early returns release it too.
struct Held {
    explicit Held(QSemaphore &s) : sem(s) { sem.acquire(); }
    ~Held() { sem.release(); }
    QSemaphore &sem;
};
} // namespace

BufferedSignal::BufferedSignal(int frames, int attributeA, int attributeB, QObject *parent,
                               QMetaType::Type elementType, int channels)
    : QBuffer(parent), elementType(elementType), channels(channels), attributeA(attributeA),
      attributeB(attributeB), lock(0)
{
    if (channels < 1)
        throw std::invalid_argument("BufferedSignal: at least one channel is needed");
    if (widthOf(elementType, 0) == 0)
        throw std::invalid_argument("BufferedSignal: element type must be Int, UInt or Double");
    setBuffer(nullptr);
    bytesPerElement = widthOf(elementType, 4);
    if (frames > 0)
        buffer().resize(qsizetype(channels) * bytesPerElement * frames);
    // The semaphore's only permit is added here, after setup.
    lock.release();
}

int BufferedSignal::bitsPerElement() const
{
    // Unsupported types report 0 bits, whatever width bytesPerElement still holds.
    const int width = widthOf(elementType, 0);
    return width * 8;
}

void BufferedSignal::setElementType(QMetaType::Type type)
{
    elementType = type;
    // An unsupported type keeps the previous width, so the byte layout stays usable.
    bytesPerElement = widthOf(type, bytesPerElement);
}

void BufferedSignal::copyAttributes(const BufferedSignal &other)
{
    channels = other.channels;
    attributeA = other.attributeA;
    attributeB = other.attributeB;
    setElementType(other.elementType);
}

void BufferedSignal::resizeFrames(int frames)
{
    if (frames <= 0)
        return;
    Held held(lock);
    buffer().resize(qsizetype(channels) * bytesPerElement * frames);
}

void BufferedSignal::clear()
{
    Held held(lock);
    QByteArray &bytes = buffer();
    if (!bytes.isEmpty())
        std::memset(bytes.data(), 0, size_t(bytes.size()));
}

// The caller must hold lock. Example: 2 Double channels make 16-byte frames, so 100 bytes hold 6
// frames and the 4 left over are ignored.
uint BufferedSignal::framesUnlocked() const
{
    const qsizetype frameBytes = qsizetype(channels) * bytesPerElement;
    return frameBytes > 0 ? uint(data().size() / frameBytes) : 0;
}

uint BufferedSignal::frames()
{
    Held held(lock);
    return framesUnlocked();
}

bool BufferedSignal::writeValue(const QVariant &value, uint frame, uint channel)
{
    // The variant must hold exactly the element type, so an int is refused by a Double buffer.
    if (value.typeId() != int(elementType))
        return false;
    Held held(lock);
    if (frame >= framesUnlocked() || channel >= uint(channels))
        return false;
    // Example: 3 Int channels, frame 2, channel 1 give (1 + 2 × 3) × 4 = byte 28.
    char *at = buffer().data() + (qsizetype(channel) + qsizetype(frame) * channels) * bytesPerElement;
    switch (elementType) {
    case QMetaType::Int: {
        const qint32 v = value.toInt();
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    case QMetaType::UInt: {
        const quint32 v = value.toUInt();
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    case QMetaType::Double: {
        const double v = value.toDouble();
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    default:
        return false;
    }
}

QVariant BufferedSignal::readValue(uint frame, uint channel)
{
    Held held(lock);
    if (frame >= framesUnlocked() || channel >= uint(channels))
        return QVariant();
    const char *at = data().constData() + (qsizetype(channel) + qsizetype(frame) * channels) * bytesPerElement;
    switch (elementType) {
    case QMetaType::Int: {
        qint32 v;
        std::memcpy(&v, at, sizeof v);
        return QVariant(int(v));
    }
    case QMetaType::UInt: {
        quint32 v;
        std::memcpy(&v, at, sizeof v);
        return QVariant(uint(v));
    }
    case QMetaType::Double: {
        double v;
        std::memcpy(&v, at, sizeof v);
        return QVariant(v);
    }
    default:
        return QVariant();
    }
}

void BufferedSignal::copyFrom(BufferedSignal &other)
{
    if (&other == this)
        return;
    // Both locks, always in address order, so two opposite copies cannot deadlock.
    BufferedSignal *first = this < &other ? this : &other;
    BufferedSignal *second = this < &other ? &other : this;
    Held a(first->lock);
    Held b(second->lock);
    copyAttributes(other);
    buffer() = other.data();
}
