// A program-running block as the editor sees it: its local-menu entry
// "Редактировать" asks, on its system row, to edit the block's program.

#include <QObject>

#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {nullptr, "_LocalMenuEditSignalQString", "2localMenuEdit(QString)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Программа", "fixeditrequest", nullptr, nullptr, nullptr, rows, 1, 0, 1, nullptr, 8,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

class EditRequestBlock : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE EditRequestBlock() : PluginInterface(staticDescriptor) {}

signals:
    void localMenuEdit(QString program);

public slots:
    // The block's program name: its translated caption, a point and its number.
    void on_localMenuEdit() { emit localMenuEdit(objectName()); }
};

#include "editrequestblock.moc"
