#pragma once
// The instrument panel block: one window gathering the widget blocks of a
// scheme, with a use mode and an edit mode, move and resize undo, a tray icon
// and pins through which the scheme starts, holds, hides and quits itself.

#include <QString>
#include <QSystemTrayIcon>
#include <QUndoStack>

#include "integrator.h"

class Dialog;

class Integrator : public IntegratorHead {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorel15.PluginInterface/1.0")
    Q_INTERFACES(PluginInterface)

public:
    Integrator();
    ~Integrator() override;

    static const SEGINTERFACES moduleDescriptor;

    QString schemeName;
    QString trayIconFile;
    bool locked = true; // until the host's start-up with its main window is over
    bool started = false;
    QUndoStack undoStack;
    QSystemTrayIcon *trayIcon = nullptr;

signals:
    void pluginDead(SEGINTERFACES *descriptor);
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);
    void sendMe(Integrator *panel);
    void editSetting(QString pin, QString key);
    void schemeChanged(bool changed);
    void exitRequested();
    void on_schemeRunHold_toggled(bool on);
    void dialogClosing(QString pin, QVariant value);
    void dialogMinimized(QString pin, QVariant value);
    void startedStopped(QString pin, QVariant value);
    void moveMeToScene(SEGINTERFACES *descriptor);
    void trayIconActivated(QString pin, QVariant value);

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void run();
    void getWidget(QWidget *widget);
    void toggleEditMode();
    void menuRequested();
    void settingsRequested();
    void normalModeStarted();
    void schemeOpened(QString name);
    void onScene();
    void closeRequested();
    void minimizeRequested(bool minimized);
    void exitApplication(QString pin, QVariant value);
    void closeDialog(QString pin, QVariant value);
    void startStop(QString pin, QVariant value);
    void turnMeOn(bool on);
    void itemDoubleClicked();
    void saveMoveUndoRedo(QWidget *widget, QWidget *oldParent, QPoint oldPos, QWidget *newParent, QPoint newPos);
    void saveResizeUndoRedo(QWidget *widget, QSize oldSize, QSize newSize);
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void setTrayTooltip(QString text);
    void setTrayTooltip(QString pin, QVariant text);
    QWidget *_getDialog();
    void minimizeDialog(QString pin, QVariant value);

private:
    Dialog *dialog() const;
    QString pinName() const;
    void applyEditMode();
    void createTrayIcon(const QString &fileName);
    void followSchemeInSettings();
    void releaseHostedWidgets();
};
