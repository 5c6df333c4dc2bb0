// A test block that copies the console window's text into its report file
// every 100 ms, so that a test can read what the real program shows.

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SEGINTERFACES staticDescriptor = {
    "Наблюдатель", "fixconsolewatch", nullptr, "Тестовые", nullptr, nullptr, 0, 0, 1, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, "1run()", nullptr, nullptr, nullptr, nullptr, nullptr};

QString consoleText()
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("plainTextEdit") && w->window()->windowTitle() == QLatin1String("Console"))
            if (auto *pane = qobject_cast<QPlainTextEdit *>(w))
                return pane->toPlainText();
    return QString();
}

} // namespace

class ConsoleWatch : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    ConsoleWatch() : PluginInterface(staticDescriptor) {}

public slots:
    void run()
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [] {
            writeReport("fixconsolewatch", 0,
                        {{"eventLoop", QCoreApplication::applicationPid()}, {"text", consoleText()}});
        });
        timer->start(100);
    }
};

#include "consolewatch.moc"
