#pragma once
// The records every deliverable shares in memory: the descriptor of a plug-in,
// its rows and its local menu, and the two plug-in interfaces.

#include <QtPlugin>
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "settingslist.h"

class QObject;
class QWidget;
class QApplication;
class VariantSettings;
class ConnectableItem;

struct SOCKETINFO {
    const char *caption;    // tr() source text of the plug; null marks a system row
    const char *key;        // matching key; null: never joined by key
    const char *signature;  // '1' slot or '2' signal, then the signature
    int32_t connectionType; // Qt::ConnectionType used when this row is the signal
    uint8_t paired;         // the next row is this row's answer row
    uint32_t flags;         // SocketRenamable, SocketHidden
};

enum SocketFlags : uint32_t {
    SocketRenamable = 2,
    SocketHidden = 4,
};

struct MENUENTRY {
    const char *text; // "-" makes a separator; null ends the table
    const char *slot; // method invoked by name without arguments
    uint8_t disabled;
    MENUENTRY *submenu;
};

struct SEGINTERFACES {
    const char *caption;
    const char *segname;
    const char *iconPath;
    const char *group;
    void *callbacks;
    SOCKETINFO *sockets;
    uint32_t socketCount;
    uint32_t instance;
    uint32_t instanceCount;
    MENUENTRY *menu;
    uint32_t flags;
    QObject *object;
    SEGINTERFACES *owner;
    QWidget *window;
    ConnectableItem *item;
    const char *runSlot;
    const char *stopSlot;
    const char *onSceneMethod;
    const char *offSceneMethod;
    const char *description;
    VariantSettings *settings;
};

enum InterfaceFlags : uint32_t {
    PanelWidgetBlock = 1,
    OnScheme = 2,
    WindowOnlyOnScheme = 4,
    InvokableConstructor = 8,
};

using InterfaceList = QList<SEGINTERFACES *>;

// Interface base of every block object.
class PluginInterface {
public:
    PluginInterface() = default;
    // Copies the module's static descriptor and gives the copy its own rows.
    explicit PluginInterface(const SEGINTERFACES &staticDescriptor);
    PluginInterface(const PluginInterface &) = delete;
    PluginInterface &operator=(const PluginInterface &) = delete;
    virtual ~PluginInterface();

    virtual SettingsList exchangeSettings(SettingsList list, QString *message, QString *key);

    QObject *homeSettings = nullptr;
    SEGINTERFACES descriptor{};
    QByteArray codecName;

protected:
    void copyDescriptor(const SEGINTERFACES &staticDescriptor);
};

// Interface of the tool plug-ins (the language engines and the debugger).
class RY_QEL_interface {
public:
    virtual ~RY_QEL_interface() = default;
    virtual SEGINTERFACES *initPlugin(QApplication *app, QObject *hostWindow, InterfaceList *allInterfaces,
                                      SEGINTERFACES *owner, QString *pluginSettingsDir, QString *programsDir,
                                      QString *pluginsCopiesDir) = 0;
};

#define VOREL_PLUGIN_IID "vorel15.PluginInterface/1.0"
#define VOREL_TOOL_IID "tolv.RY_QEL.RY_QEL_interface/1.5"

Q_DECLARE_INTERFACE(PluginInterface, VOREL_PLUGIN_IID)
Q_DECLARE_INTERFACE(RY_QEL_interface, VOREL_TOOL_IID)

Q_DECLARE_OPAQUE_POINTER(SEGINTERFACES *)
