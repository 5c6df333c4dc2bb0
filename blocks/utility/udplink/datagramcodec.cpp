/*
 * Converts one QVariant to and from one datagram laid out as a Qt 4.6 QDataStream writes a
 * QVariant: a 4-byte big-endian type number, a 1-byte null flag, then the value. Encoding tries
 * encodeDirect, which writes common scalars in place, and falls back to QDataStream for anything
 * it declines. Decoding first rejects any type number outside the scalar set, so nothing else is
 * deserialised. It then reads non-null, well-formed values directly and passes any leftover case
 * to the stream, which must consume every byte.
 */
#include "datagramcodec.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace {

// Shared by both stream paths so encoding and decoding use one format.
constexpr QDataStream::Version wireVersion = QDataStream::Qt_4_6;

// Type numbers as the 4.6 stream writes them.
enum WireType : quint32 {
    WireBool = 1,
    WireInt = 2,
    WireUInt = 3,
    WireInt64 = 4,
    WireUInt64 = 5,
    WireDouble = 6,
    WireCharacter = 7,
    WireText = 10,
    WireBytes = 12,
    WireChar = 131,
    WireFloat = 135,
};

// Type number and null flag come first.
constexpr qsizetype headerBytes = 5;
// Text and bytes longer than a datagram holds are left to the stream.
constexpr qsizetype longestDirect = 65536;

// Only these reach QDataStream: the user type and every compound or graphics
// type is refused before it.
bool isScalarWireType(quint32 type)
{
    // Both decode paths call this, so any other type number gives an invalid value before any
    // decoding.
    switch (type) {
    case WireBool:
    case WireInt:
    case WireUInt:
    case WireInt64:
    case WireUInt64:
    case WireDouble:
    case WireCharacter:
    case WireText:
    case WireBytes:
    case WireChar:
    case WireFloat:
        return true;
    default:
        return false;
    }
}

// A value's datagram laid out in place, in the bytes the stream writes.
class DirectWriter {
public:
    // valueBytes must match what the caller then writes, since the buffer is sized once and at
    // only moves forward; an Int gives 5 + 4 = 9 bytes.
    DirectWriter(QByteArray *datagram, WireType type, qsizetype valueBytes) : out(datagram)
    {
        out->resize(headerBytes + valueBytes);
        // Taken after the resize, which may move the data.
        at = reinterpret_cast<uchar *>(out->data());
        put(quint32(type));
        *at++ = 0; // not null
    }
    template <typename T> void put(T value)
    {
        // Writes exactly sizeof(T) bytes, most significant first.
        qToBigEndian(value, at);
        at += sizeof(T);
    }
    // Reserves space for callers that copy a run of bytes themselves.
    uchar *raw(qsizetype bytes)
    {
        uchar *start = at;
        at += bytes;
        return start;
    }

private:
    QByteArray *out;
    uchar *at;
};

// The common scalar values, written without a stream; false leaves the value to
// the stream (a null one, a rare type, an oversized text).
bool encodeDirect(const QVariant &value, QByteArray *datagram)
{
    // Null values go to the stream so it writes the null flag and their encoding.
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A bool travels as one byte, 0 or 1.
        DirectWriter(datagram, WireBool, 1).put(qint8(*static_cast<const bool *>(value.constData())));
        return true;
    case QMetaType::Int:
        DirectWriter(datagram, WireInt, 4).put(qint32(*static_cast<const int *>(value.constData())));
        return true;
    case QMetaType::UInt:
        DirectWriter(datagram, WireUInt, 4).put(quint32(*static_cast<const uint *>(value.constData())));
        return true;
    case QMetaType::LongLong:
        DirectWriter(datagram, WireInt64, 8).put(qint64(*static_cast<const qlonglong *>(value.constData())));
        return true;
    case QMetaType::ULongLong:
        DirectWriter(datagram, WireUInt64, 8).put(quint64(*static_cast<const qulonglong *>(value.constData())));
        return true;
    case QMetaType::Double:
        DirectWriter(datagram, WireDouble, 8).put(*static_cast<const double *>(value.constData()));
        return true;
    case QMetaType::Float: // as a double, like the stream at this version
        DirectWriter(datagram, WireFloat, 8).put(double(*static_cast<const float *>(value.constData())));
        return true;
    case QMetaType::QChar:
        // A QChar travels as its 16-bit UTF-16 unit.
        DirectWriter(datagram, WireCharacter, 2).put(quint16(static_cast<const QChar *>(value.constData())->unicode()));
        return true;
    case QMetaType::Char:
        DirectWriter(datagram, WireChar, 1).put(qint8(*static_cast<const char *>(value.constData())));
        return true;
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        // A 3-unit text gives a 6-byte length field value and a 15-byte datagram.
        if (text.isNull() || text.size() > longestDirect)
            return false;
        const qsizetype bytes = text.size() * 2;
        DirectWriter out(datagram, WireText, 4 + bytes);
        out.put(quint32(bytes));
        // Each UTF-16 unit is stored big-endian in the reserved space.
        qToBigEndian<char16_t>(text.utf16(), text.size(), out.raw(bytes));
        return true;
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
        if (bytes.isNull() || bytes.size() > longestDirect)
            return false;
        DirectWriter out(datagram, WireBytes, 4 + bytes.size());
        out.put(quint32(bytes.size()));
        // An empty array writes only its zero length.
        if (!bytes.isEmpty())
            std::memcpy(out.raw(bytes.size()), bytes.constData(), size_t(bytes.size()));
        return true;
    }
    default:
        return false;
    }
}

// The value of a well-formed datagram of a common scalar type whose value fills
// it exactly; an invalid value leaves the datagram to the stream (null flag set,
// null or empty text or bytes, wrong length, anything else).
QVariant decodeDirect(quint32 type, const uchar *value, qsizetype size)
{
    // Each case needs the exact value size; an Int needs 4 bytes after the header, a 9-byte
    // datagram.
    switch (type) {
    case WireBool:
        return size == 1 ? QVariant(value[0] != 0) : QVariant();
    case WireInt:
        return size == 4 ? QVariant(int(qFromBigEndian<qint32>(value))) : QVariant();
    case WireUInt:
        return size == 4 ? QVariant(uint(qFromBigEndian<quint32>(value))) : QVariant();
    case WireInt64:
        return size == 8 ? QVariant(qlonglong(qFromBigEndian<qint64>(value))) : QVariant();
    case WireUInt64:
        return size == 8 ? QVariant(qulonglong(qFromBigEndian<quint64>(value))) : QVariant();
    case WireDouble:
        return size == 8 ? QVariant(qFromBigEndian<double>(value)) : QVariant();
    case WireFloat:
        // Floats travel as doubles and are narrowed back here.
        return size == 8 ? QVariant(float(qFromBigEndian<double>(value))) : QVariant();
    case WireCharacter:
        return size == 2 ? QVariant(QChar(qFromBigEndian<quint16>(value))) : QVariant();
    case WireChar:
        // Built with fromValue so the result keeps the Char type rather than an integer type.
        return size == 1 ? QVariant::fromValue(char(value[0])) : QVariant();
    case WireText: {
        if (size < 4)
            return QVariant();
        const quint32 bytes = qFromBigEndian<quint32>(value);
        // A zero length, an odd byte count or a length that disagrees with the datagram is left to
        // the stream; "ab" needs a length of 4 and 8 value bytes.
        if (bytes == 0 || bytes % 2 || qsizetype(bytes) != size - 4)
            return QVariant();
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(value + 4, text.size(), text.data());
        return text;
    }
    case WireBytes: {
        if (size < 4)
            return QVariant();
        const quint32 bytes = qFromBigEndian<quint32>(value);
        if (bytes == 0 || qsizetype(bytes) != size - 4)
            return QVariant();
        return QByteArray(reinterpret_cast<const char *>(value + 4), qsizetype(bytes));
    }
    default:
        return QVariant();
    }
}

} // namespace

// The stream path runs only when the direct path declines, and it clears the datagram first.
bool encodeDatagram(const QVariant &value, QByteArray *datagram)
{
    return encodeDirect(value, datagram) || encodeDatagramByStream(value, datagram);
}

QVariant decodeDatagram(const QByteArray &datagram)
{
    // Shorter than the header: no type number to read.
    if (datagram.size() < headerBytes)
        return QVariant();
    const auto *bytes = reinterpret_cast<const uchar *>(datagram.constData());
    const quint32 type = qFromBigEndian<quint32>(bytes);
    if (!isScalarWireType(type))
        return QVariant();
    // A set null flag skips the direct path.
    if (bytes[4] == 0) {
        QVariant value = decodeDirect(type, bytes + headerBytes, datagram.size() - headerBytes);
        // An invalid result means the direct path declined; the stream gets the datagram instead.
        if (value.isValid())
            return value;
    }
    return decodeDatagramByStream(datagram);
}

bool encodeDatagramByStream(const QVariant &value, QByteArray *datagram)
{
    datagram->clear();
    QDataStream out(datagram, QIODevice::WriteOnly);
    out.setVersion(wireVersion);
    out << value;
    // A write error reports false instead of returning partial bytes.
    return out.status() == QDataStream::Ok;
}

QVariant decodeDatagramByStream(const QByteArray &datagram)
{
    // The same guard as decodeDatagram, so callers of this path alone also never deserialise other
    // types.
    if (datagram.size() < headerBytes || !isScalarWireType(qFromBigEndian<quint32>(datagram.constData())))
        return QVariant();
    QDataStream in(datagram);
    in.setVersion(wireVersion);
    QVariant value;
    in >> value;
    // A short read or trailing bytes give an invalid value, since the value must fill the
    // datagram.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return QVariant();
    return value;
}
