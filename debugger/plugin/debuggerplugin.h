// The debugger's tool plug-in object and its module-wide state.
#pragma once

#include <QObject>
#include <QPointer>

#include "plugincontract.h"

class MainWindow;

class main_plugin : public QObject, public RY_QEL_interface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_TOOL_IID)
    Q_INTERFACES(RY_QEL_interface)

public:
    main_plugin() = default;
    ~main_plugin() override = default;

    SEGINTERFACES* initPlugin(QApplication* app, QObject* hostWindow, InterfaceList* allInterfaces,
                              SEGINTERFACES* owner, QString* pluginSettingsDir, QString* programsDir,
                              QString* pluginsCopiesDir) override;

    SEGINTERFACES* owner = nullptr;
    SEGINTERFACES* descriptor = nullptr;
};

// The module's static descriptor, with its rows.
SEGINTERFACES& debuggerDescriptor();
// The module's one window, once initPlugin made it.
MainWindow* debuggerWindow();
// The engine's output outside a run: appended to the message dock.
void defaultOutputCallback(const char* text);
