// Any datagram: the decoder never crashes, and a value it accepts is written
// and read back without change.

#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <cstdlib>

#include "datagramcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVariant value = decodeDatagram(datagram);
    if (!value.isValid())
        return 0;
    QByteArray again;
    if (!encodeDatagram(value, &again))
        std::abort();
    // Written again, the value reads back to the same bytes (NaN payloads included).
    QByteArray third;
    if (!encodeDatagram(decodeDatagram(again), &third) || third != again)
        std::abort();
    return 0;
}
