#pragma once
// The UDP link: each value at its input goes out as one datagram to the target
// address and port; each datagram received on its own port comes out as a value.

#include <QObject>
#include <QUdpSocket>
#include <QVariant>

#include "plugincontract.h"

class UDPlink : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE UDPlink();

signals:
    void editSetting(QString pin, QString key);
    void dataIn(QString pin, QVariant value);
    void wasError(QString pin, QVariant value);

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void itemDoubleClicked();
    void dataOut(QString sender, QVariant value);
    void readData();

private:
    void bindReceivePort();
    const QString &pinName();

    QUdpSocket socket;
    QString targetAddress;
    int targetPort = 50000;
    int receivePort = 50000;

    // Kept between datagrams: the parsed target, the buffers and the pin name.
    QHostAddress target;
    QByteArray outgoing;
    QByteArray incoming;
    QString pin;
    qint64 pinInstance = -1;
};
