#pragma once
// The block that ry_askvalue is bound to: it shows a running program's message
// box in the GUI thread, on the instrument panel's window when the panel is
// loaded, and hands the button chosen back to the program's thread. It never
// sits on the scheme. The box is opened without a nested event loop; the
// program's thread waits for it through the callbacks.

#include <QObject>
#include <QSemaphore>
#include <QString>

#include <atomic>

#include "integrator.h"
#include "plugincontract.h"

class QMessageBox;

class AskValue : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    AskValue();
    ~AskValue() override;

    // Called in a program's thread: see RyAskValueTable.
    bool openFromProgram(uint icon, const char *text, const char *informative, const char *detailed, uint buttons,
                         uint defaultButton, uint timeout);
    bool waitFromProgram(uint ms, uint *answer);
    void closeFromProgram();

    int result = 0;
    QMessageBox *box = nullptr;
    bool pending = false;
    QString text;
    QString informativeText;
    QString detailedText;
    uint icon = 0;
    uint buttons = 0;
    uint defaultButton = 0;
    uint timeout = 0;

signals:
    void sendBox(QWidget *widget);

private slots:
    void _message(uint icon, QString text, QString informative, QString detailed, uint buttons, uint defaultButton,
                  uint timeout);
    void closebox();
    void zerobox();

public slots:
    void fakeIntegrator(Integrator *board);
    void turnMeOn(bool on);

private:
    void showBox(QWidget *parent);
    void finish(int answer);

    QSemaphore finished;            // one permit when the box of a program has closed
    bool boxFinished = true;        // the open box has handed its answer over
    std::atomic<bool> asked{false}; // a program has a box open or waiting to be shown
};
