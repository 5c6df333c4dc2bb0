// Any datagram: the decoder never crashes, it reads what QDataStream reads, and a
// value it accepts is written as QDataStream writes it and read back without
// change.

#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <cstdlib>

#include "datagramcodec.h"

namespace {

// The same value: type, null flag, and the stream's bytes for it (which tell
// null from empty text and keep NaN payloads).
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    QByteArray bytesOfA, bytesOfB;
    return encodeDatagramByStream(a, &bytesOfA) == encodeDatagramByStream(b, &bytesOfB) && bytesOfA == bytesOfB;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVariant value = decodeDatagram(datagram);
    if (!sameValue(value, decodeDatagramByStream(datagram)))
        std::abort();
    if (!value.isValid())
        return 0;
    QByteArray again, byStream;
    if (!encodeDatagram(value, &again) || !encodeDatagramByStream(value, &byStream) || again != byStream)
        std::abort();
    // Written again, the value reads back to the same bytes (NaN payloads included).
    QByteArray third;
    if (!encodeDatagram(decodeDatagram(again), &third) || third != again)
        std::abort();
    return 0;
}
