#include "datagramcodec.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr QDataStream::Version wireVersion = QDataStream::Qt_4_6;

// Type numbers as the 4.6 stream writes them; the user type and every compound
// or graphics type is refused before QDataStream sees it.
bool isScalarWireType(quint32 type)
{
    switch (type) {
    case 1:   // bool
    case 2:   // int
    case 3:   // uint
    case 4:   // 64-bit int
    case 5:   // 64-bit uint
    case 6:   // double
    case 7:   // character
    case 10:  // string
    case 12:  // byte array
    case 131: // char
    case 135: // float
        return true;
    default:
        return false;
    }
}

} // namespace

bool encodeDatagram(const QVariant &value, QByteArray *datagram)
{
    datagram->clear();
    QDataStream out(datagram, QIODevice::WriteOnly);
    out.setVersion(wireVersion);
    out << value;
    return out.status() == QDataStream::Ok;
}

QVariant decodeDatagram(const QByteArray &datagram)
{
    // Type number and null flag come first.
    if (datagram.size() < 5 || !isScalarWireType(qFromBigEndian<quint32>(datagram.constData())))
        return QVariant();
    QDataStream in(datagram);
    in.setVersion(wireVersion);
    QVariant value;
    in >> value;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return QVariant();
    return value;
}
