#pragma once
// One scheme value per UDP datagram, in the peers' wire format (the Qt 4.6
// QDataStream serialisation of a QVariant, big-endian, without header).

#include <QByteArray>
#include <QVariant>

// The datagram for a value; false when the value cannot be written.
bool encodeDatagram(const QVariant &value, QByteArray *datagram);

// The value of a datagram. Only scalar values are read (bool, integers, floating
// point, characters, text, bytes) and the value must fill the whole datagram;
// anything else gives an invalid value without decoding it.
QVariant decodeDatagram(const QByteArray &datagram);
