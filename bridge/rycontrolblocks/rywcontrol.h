#pragma once
// A Ry control block: the partner in the scheme of one panel widget kind. A
// running program calls its callback table (through the library of the same
// interface name) to set a widget instance's properties, which go to the host
// as deliverSignal, and to read its value, which it asks with a request signal
// and waits a little for. It is never shown or put on the scheme.

#include <QObject>
#include <QVariant>

#include "answergate.h"
#include "controlblocks.h"
#include "plugincontract.h"

class QTextCodec;

class RyWControl : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    RyWControl();
    ~RyWControl() override;

    // In the program's thread. request is the index in the block's own requests.
    void send(const char *method, uint instance, const QVariant &value);
    QVariant ask(int request, uint instance);

    // Texts cross the program's edge with one codec both ways (programtext.h).
    QString fromProgram(const char *text) const;
    QByteArray toProgram(const QString &text) const;

signals:
    void deliverSignal(const char *widget, uint instance, const char *method, QVariant value);
    void requestForIdx(uint instance);
    void requestForTxt(uint instance);
    void requestForType(uint instance);
    void requestForStr(uint instance);
    void requestForData(uint instance);
    void requestForDouble(uint instance);
    void requestForDial(uint instance);
    void requestForSlider(uint instance);
    void requestForInt(uint instance);
    void requestForText(uint instance);
    void requestForProgress(uint instance);
    void requestForCheck(uint instance);
    void requestForButton(uint instance);
    void requestForRadio(uint instance);

public slots:
    void answeredNewIdx(int value);
    void answeredNewTxt(QString value);
    void answeredNewType(int value);
    void answeredNewStr(QString value);
    void answeredNewData(QVariant value);
    void answeredNewDouble(double value);
    void answeredNewDial(int value);
    void answeredNewSlider(int value);
    void answeredNewInt(int value);
    void answeredNewText(QString value);
    void answeredNewProgress(QString value);
    void answeredNewCheck(uint value);
    void answeredNewButton(bool value);
    void answeredNewRadio(bool value);

private:
    void answered(Request kind, QVariant value);
    QTextCodec *nationalCodec() const;

    AnswerGate<QVariant> answers;
};
