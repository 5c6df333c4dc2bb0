#include "udplink.h"

#include <QHostAddress>

#include "datagramcodec.h"
#include "instancenames.h"

namespace {

SOCKETINFO rows[] = {
    {"Принятые данные", "QString,QVariant", "2dataIn(QString,QVariant)", 0, 0, 0},
    {"Данные для передачи", "QString,QVariant", "1dataOut(QString,QVariant)", 0, 0, 0},
    {"Ошибка", "QString,QVariant", "2wasError(QString,QVariant)", 0, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
};

const SEGINTERFACES moduleDescriptor = {
    "UDP-сокет", "udplink", ":/UDPlink/UDPlink.png", "Сетевые средства", nullptr, rows, 4, 0, 2, nullptr,
    WindowOnlyOnScheme | InvokableConstructor, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, "Приём и передача данных через сетевое соединение по протоколу UDP", nullptr};

constexpr int receiveBufferBytes = 4 * 1024 * 1024;
// An IPv4 datagram carries at most 65507 bytes.
constexpr int largestDatagram = 65536;

} // namespace

UDPlink::UDPlink() : PluginInterface(moduleDescriptor), incoming(largestDatagram, Qt::Uninitialized)
{
    descriptor.object = this;
    socket.setParent(this);
    connect(&socket, &QUdpSocket::readyRead, this, &UDPlink::readData);
}

SettingsList UDPlink::exchangeSettings(SettingsList list, QString *, QString *)
{
    const QVariantList ports{49152, 65535};
    targetAddress = list.declare(QStringLiteral("IPaddress"), QStringLiteral("127.0.0.1"), Setting::IpAddress,
                                 tr("IP адрес подключаемого устройства"), 0, 0,
                                 tr("IP адрес устройства, на которое будут передаваться данные"))
                        .toString();
    targetPort = list.declare(QStringLiteral("IPport"), 50000, Setting::Int, tr("IP порт подключаемого устройства"),
                              ports, 1,
                              tr("Номер порта устройства, на которое будут передаваться данные.\n"
                                 "Номер может быть в диапазоне от 49152 по 65535 включительно"))
                     .toInt();
    receivePort = list.declare(QStringLiteral("myIPport"), 50000, Setting::Int, tr("IP порт для приёма"), ports, 1,
                               tr("Номер порта этого устройства, на котором оно должно получать данные\n"
                                  "Номер может быть в диапазоне от 49152 по 65535 включительно"))
                      .toInt();
    target = QHostAddress(targetAddress);
    bindReceivePort();
    return list;
}

void UDPlink::bindReceivePort()
{
    socket.abort();
    if (socket.bind(QHostAddress::AnyIPv4, quint16(receivePort))) {
        // Room for bursts while the GUI thread is busy elsewhere; the system caps it.
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBufferBytes);
        return;
    }
    // One report per failed bind, on the error pin and in the program's log: the
    // link still sends but receives nothing.
    qWarning("%s", qUtf8Printable(tr("%1: порт %2 для приёма занят или недоступен (%3); данные не принимаются")
                                      .arg(instanceObjectName(&descriptor))
                                      .arg(receivePort)
                                      .arg(socket.errorString())));
    emit wasError(instanceObjectName(&descriptor), true);
}

void UDPlink::itemDoubleClicked() { emit editSetting(instanceObjectName(&descriptor), QString()); }

// The name goes out with every received value; the instance number is the only
// part that can change after the block is made.
const QString &UDPlink::pinName()
{
    if (pinInstance != descriptor.instance) {
        pin = instanceObjectName(&descriptor);
        pinInstance = descriptor.instance;
    }
    return pin;
}

void UDPlink::dataOut(QString, QVariant value)
{
    if (target.isNull() || !encodeDatagram(value, &outgoing) ||
        socket.writeDatagram(outgoing, target, quint16(targetPort)) == -1)
        emit wasError(instanceObjectName(&descriptor), true);
}

void UDPlink::readData()
{
    // One datagram per notice; the socket notices again while more are pending.
    // The buffer holds the largest datagram, so one system call reads it whole
    // and tells when none is there.
    const qint64 size = socket.readDatagram(incoming.data(), incoming.size());
    if (size < 0)
        return;
    emit dataIn(pinName(), decodeDatagram(QByteArray::fromRawData(incoming.constData(), size)));
}
