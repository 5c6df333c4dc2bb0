// Stands in for the user of the real program: every message box that shows up
// is recorded (its text, whether the instrument panel's window holds it, its
// modality) and answered by its text: "ждать" is left to its time-out, texts
// starting with "нет" get No, any other gets its first button.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SEGINTERFACES staticDescriptor = {
    "Оператор", "fixboxanswer", nullptr, nullptr, nullptr, nullptr, 0, 0, 1, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, "1run()", nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

class BoxAnswer : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    BoxAnswer() : PluginInterface(staticDescriptor)
    {
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, &BoxAnswer::look);
    }

public slots:
    void run() { timer.start(); }

private:
    void look()
    {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || seen.contains(box))
                continue;
            seen << box;
            const QWidget *parent = box->parentWidget();
            boxes << box->text() + QLatin1Char('/') +
                         (parent && parent->objectName() == QLatin1String("MainWindow") ? "panel" : "free") +
                         QLatin1Char('/') + (box->windowModality() == Qt::WindowModal ? "modal" : "modeless");
            report();
            if (box->text() == QStringLiteral("ждать"))
                continue;
            QAbstractButton *button = box->text().startsWith(QStringLiteral("нет")) ? box->button(QMessageBox::No)
                                                                                     : box->buttons().value(0);
            if (button)
                QTimer::singleShot(50, button, &QAbstractButton::click);
        }
    }
    void report()
    {
        writeReport("fixboxanswer", descriptor.instance,
                    {{"boxes", boxes.join(QLatin1Char('|'))}, {"eventLoop", QCoreApplication::applicationPid()}});
    }

    QTimer timer;
    QList<QObject *> seen;
    QStringList boxes;
};

#include "fixboxanswer.moc"
