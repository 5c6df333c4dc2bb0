// Stands in for the system console's rows and watches the host's count of
// running blocks: records every console text, colour and clearing, and every
// running number the host announces, and what the engines print.

#include <QObject>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

// Each row ties a host socket name to a slot of this block, with the slot's signature after Qt's
// "1" marker; the compile-error and editor-message rows both lead to engineText, so both land in
// the one "engine" list.
SOCKETINFO rows[] = {
    {nullptr, "putsConsoleOutputQByteArray", "1msgToText(QByteArray)", 0, 0, 0},
    {nullptr, "clearConsoleOutputVoid", "1clearwindow()", 0, 0, 0},
    {nullptr, "setcolorConsoleOutputInt", "1setcolor(int)", 0, 0, 0},
    {nullptr, "_changeRunningNumberBoolUint", "1runningNumber(bool,uint)", 0, 0, 0},
    {nullptr, "RyComplieErrorMsgQString", "1engineText(QString)", 0, 0, 0},
    {nullptr, "RelayEditorMessageQString", "1engineText(QString)", 0, 0, 0},
    {nullptr, "RyRuntimeErrorMsgUInt", "1runtimeError(QString,uint,char**)", 0, 0, 0},
};

// The row count comes from the array's size, so adding a row to rows needs no change here.
SEGINTERFACES staticDescriptor = {
    nullptr, "fixprogramwatch", nullptr, nullptr, nullptr, rows, sizeof rows / sizeof rows[0], 0, 1, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

class ProgramWatch : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    ProgramWatch() : PluginInterface(staticDescriptor) {}

public slots:
    void msgToText(QByteArray text) { note("console", QStringLiteral("text:") + QString::fromUtf8(text)); }
    void clearwindow() { note("console", QStringLiteral("clear")); }
    // Colours are printed in hex without padding: 16711680 becomes "color:ff0000" and 255 becomes
    // "color:ff".
    void setcolor(int rgb) { note("console", QStringLiteral("color:%1").arg(rgb, 0, 16)); }
    void runningNumber(bool, uint count) { note("running", QString::number(count)); }
    void engineText(QString text) { note("engine", text); }
    // The code follows the text with no separator between them.
    void runtimeError(QString text, uint code, char **) { note("engine", text + QString::number(code)); }

private:
    void note(const QString &key, const QString &event)
    {
        // Any key other than "console" or "running" falls through to the engine list.
        QStringList &events = key == QLatin1String("console") ? console : key == QLatin1String("running") ? running : engine;
        events << event;
        // The whole list is rewritten each time, joined with '|', so the report always holds that
        // key's full history.
        writeReport("fixprogramwatch", 0, {{key, events.join(QLatin1Char('|'))}});
    }

    QStringList console, running, engine;
};

#include "fixprogramwatch.moc"
