/*
 * Presents the debugger to the host as a plug-in. One static SEGINTERFACES descriptor lists the
 * signal and slot rows the host wires up. initPlugin creates the window, records it in that
 * descriptor and returns the descriptor. The window is held in a QPointer, so debuggerWindow and
 * the engine output callback see null once it is destroyed.
 */
#include "debuggerplugin.h"

#include <QApplication>
#include <QPointer>

#include "extensionloader.h"
#include "mainwindow.h"
#include "programtext.h"
#include "ry/engine.h"

namespace {

// The third field of each row is a signature in the form Qt's SIGNAL and SLOT macros produce: a
// leading 2 marks a signal of the window and a leading 1 marks a slot.
SOCKETINFO rows[] = {
    {nullptr, "operToolTipQString", "2operToolTipRequest(QString)", 1, 1, 0},
    {nullptr, nullptr, "1operToolTipAnswer(QString)", 0, 0, 0},
    {nullptr, "RelayEditorMessageQString", "2sigRelayMessage( QString )", 0, 0, 0},
    {nullptr, "debuggerWindowOpenQStringBool", "2debuggerWindowOpen(QString,bool)", 1, 0, 0},
    {nullptr, "pluginClosedQPluginLoaderQString", "2pluginClosed(QPluginLoader*,QString)", 1, 0, 0},
    {nullptr, "startStopDebuggerBool", "1turnOn(QString,bool)", 0, 0, 0},
    {nullptr, "newSettingsProgramsDirQStringQString", "1newSettingsProgramsDir(QString,QString)", 0, 0, 0},
    {nullptr, "onDebugRunQStringBool(QString,bool)", "2onDebugRunQStringBool(QString,bool)", 0, 0, 0},
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2IamBusy(QString,QString,int)", 0, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", 0, 0, 0},
};

// The QPointer resets itself to null when the MainWindow is destroyed.
QPointer<MainWindow> window;

} // namespace

SEGINTERFACES& debuggerDescriptor()
{
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe. Later calls return the same object.
    static SEGINTERFACES d = [] {
        SEGINTERFACES s{};
        s.caption = QT_TRANSLATE_NOOP("", "Отладчик Ry");
        s.segname = "RY_DBG";
        s.sockets = rows;
        // The count comes from the array's size, so adding a row needs no other edit.
        s.socketCount = uint32_t(sizeof rows / sizeof rows[0]);
        s.instanceCount = 2;
        s.stopSlot = "1slExit()";
        return s;
    }();
    return d;
}

MainWindow* debuggerWindow()
{
    return window;
}

// Drops the text when no window exists. Otherwise it converts the text with the codec taken from
// the owner interface.
void defaultOutputCallback(const char* text)
{
    if (window)
        window->appendMessage(programWord("QObject", text, programTextCodecOf(window->getRyInterfaces())));
}

SEGINTERFACES* main_plugin::initPlugin(QApplication* app, QObject* hostWindow, InterfaceList* allInterfaces,
                                       SEGINTERFACES* ownerInterface, QString* pluginSettingsDir, QString* programsDir,
                                       QString* pluginsCopiesDir)
{
    // Registers the pointer type by name so queued connections can carry it.
    qRegisterMetaType<SEGINTERFACES*>("SEGINTERFACES*");
    owner = ownerInterface;
    dllLoading::allInterfaces = allInterfaces;
    SEGINTERFACES& d = debuggerDescriptor();
    // A null directory pointer becomes an empty string.
    window = new MainWindow(app, this, hostWindow, pluginSettingsDir ? *pluginSettingsDir : QString(),
                            programsDir ? *programsDir : QString(), pluginsCopiesDir ? *pluginsCopiesDir : QString());
    d.window = window;
    d.object = window;
    // From here on the engine's output goes to the window's message dock.
    ry_state.output_callback = defaultOutputCallback;
    descriptor = &d;
    return &d;
}
