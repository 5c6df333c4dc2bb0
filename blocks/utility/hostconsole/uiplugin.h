#pragma once
// The system console block: values from the scheme, the output and run-time
// errors of Ry programs, and the console text of programs, in one window.

#include <QObject>
#include <QTextCharFormat>
#include <QVariant>

#include "plugincontract.h"

class UIMainForm;

class UIPlugin : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    UIPlugin();
    ~UIPlugin() override;

signals:
    void clearText();
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);
    void pluginDead(SEGINTERFACES *descriptor);
    void editSetting(QString pin, QString key);

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void sigRelayMessage(QString text);
    void sigErrorMessageCode(QString message, uint code, char **texts);
    void universalInput(QString sender, QVariant value);
    void setcolor(int rgb);
    void clearwindow();
    void msgToText(QByteArray bytes);
    void itemDoubleClicked();
    void tosettings();
    void setshowsender(int state);
    void setinsertspace(int state);

private:
    void appendText(const QString &text);
    QString valueText(const QVariant &value) const;

    UIMainForm *window;
    bool showSender = false;
    bool insertSpace = false;
    QTextCharFormat textFormat; // the colour chosen for text appended from now on
};
