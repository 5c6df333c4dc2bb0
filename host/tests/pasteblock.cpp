// A block that, once the program's event loop runs, copies its own settings
// and pastes them into the first slider block through the main
// window, as the block menus do, then asks the program to close.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "../../tests/fixtures/fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {nullptr, "exitRequested", "2exitRequested()", 0, 0, 0},
};

// Its run and stop entries name the slots run() and stop() in Qt's slot encoding.
SEGINTERFACES staticDescriptor = {
    "Вставка", "fixpaste", nullptr, "Тестовые", nullptr, rows, 1, 0, 1, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, "1run()", "1stop()", nullptr, nullptr, nullptr, nullptr};

QWidget *mainWindow()
{
    // The main window is recognised by having a pasteSettings(SEGINTERFACES*) method, not by its
    // class.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->metaObject()->indexOfMethod("pasteSettings(SEGINTERFACES*)") >= 0)
            return w;
    return nullptr;
}

SEGINTERFACES *descriptorOf(const char *segname, uint instance)
{
    // Each widget that is a block is compared by segname and instance, and the first match wins.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *block = qobject_cast<PluginInterface *>(w))
            if (qstrcmp(block->descriptor.segname, segname) == 0 && block->descriptor.instance == instance)
                return &block->descriptor;
    return nullptr;
}

} // namespace

class PasteBlock : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    PasteBlock() : PluginInterface(staticDescriptor) {}

    SettingsList exchangeSettings(SettingsList list, QString *, QString *) override
    {
        // Declares pagestep with the variable's value, which is 0 when the variable is unset, so
        // the copied settings carry it.
        list.declare(QStringLiteral("pagestep"), qEnvironmentVariableIntValue("FIXPASTE_PAGESTEP"), Setting::Int,
                     QStringLiteral("Шаг"));
        return list;
    }

signals:
    void exitRequested();
    void pluginDead(SEGINTERFACES *descriptor);

public slots:
    // Deferred so that the copy runs from the event loop after the run emission has returned.
    void run() { QTimer::singleShot(0, this, &PasteBlock::copyAndPaste); }
    // Reports stopped at once, so the host's count of stopping plug-ins drops without delay.
    void stop() { emit pluginDead(&descriptor); }

private:
    void copyAndPaste()
    {
        QWidget *window = mainWindow();
        SEGINTERFACES *target = descriptorOf("panelslider", 0);
        // Written before pasting, even when nothing was found; exitRequested is emitted in every
        // case.
        writeReport("fixpaste", 0, {{"found", window && target}});
        if (window && target && qEnvironmentVariableIsSet("FIXPASTE_PAGESTEP")) {
            QMetaObject::invokeMethod(window, "copySettings", Q_ARG(SEGINTERFACES *, &descriptor));
            QMetaObject::invokeMethod(window, "pasteSettings", Q_ARG(SEGINTERFACES *, target));
        }
        emit exitRequested();
    }
};

#include "pasteblock.moc"
