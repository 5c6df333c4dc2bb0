#pragma once
// One scheme value per UDP datagram, in the peers' wire format (the Qt 4.6
// QDataStream serialisation of a QVariant, big-endian, without header).

#include <QByteArray>
#include <QVariant>

// The datagram for a value; false when the value cannot be written. The common
// scalar values are laid out directly, the rest through QDataStream: the bytes
// are the same.
bool encodeDatagram(const QVariant &value, QByteArray *datagram);

// The value of a datagram. Only scalar values are read (bool, integers, floating
// point, characters, text, bytes) and the value must fill the whole datagram;
// anything else gives an invalid value without decoding it. Well-formed common
// values are read directly, the rest through QDataStream, with the same result.
QVariant decodeDatagram(const QByteArray &datagram);

// The same through QDataStream alone: the general path, and the reference the
// direct one is checked against.
bool encodeDatagramByStream(const QVariant &value, QByteArray *datagram);
QVariant decodeDatagramByStream(const QByteArray &datagram);
