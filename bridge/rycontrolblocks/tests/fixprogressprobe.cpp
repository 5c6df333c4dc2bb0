// Takes what a program sends and then asks each of the three progress bars
// its text through the bars' own request row, joined by key as a control
// block's is. Reports "got" and "bar0" to "bar2".

#include <QObject>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {"Приём", "QString,QVariant", "1collect(QString,QVariant)", 0, 0, 0},
    {nullptr, "requestForProgress(unsigned int)", "2askBar(uint)", 0, 1, 0},
    {nullptr, nullptr, "1barAnswered(QString)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Зонд", "fixprogressprobe", nullptr, "Тестовые", nullptr, rows, sizeof rows / sizeof rows[0], 0, 1, nullptr,
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

class ProgressProbe : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    ProgressProbe() : PluginInterface(staticDescriptor) { descriptor.object = this; }

signals:
    void askBar(uint instance);

public slots:
    void collect(QString, QVariant value)
    {
        got << QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()), value.toString());
        QVariantMap report{{"got", got.join(QLatin1Char('|'))}};
        for (uint bar = 0; bar < 3; ++bar) {
            answer = QStringLiteral("none");
            emit askBar(bar); // answered at once: both live in this thread
            report.insert(QStringLiteral("bar%1").arg(bar), answer);
        }
        writeReport("fixprogressprobe", descriptor.instance, report);
    }
    void barAnswered(QString text) { answer = text; }

private:
    QStringList got;
    QString answer;
};

#include "fixprogressprobe.moc"
