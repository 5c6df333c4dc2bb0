// Feeds a program-running block and collects what it sends back. Switched on,
// instance n sends a round of four values every 100 ms on its four outputs (an
// int, a double, a Cyrillic text, a bool, all marked with n and the round) and
// records every value reaching its input. After 12 rounds instance 0 holds the
// scheme.

#include <QObject>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {"Целое", "QString,QVariant", "2sendInt(QString,QVariant)", 0, 0, 0},
    {"Дробное", "QString,QVariant", "2sendFloat(QString,QVariant)", 0, 0, 0},
    {"Текст", "QString,QVariant", "2sendText(QString,QVariant)", 0, 0, 0},
    {"Логическое", "QString,QVariant", "2sendBool(QString,QVariant)", 0, 0, 0},
    {"Приём", "QString,QVariant", "1collect(QString,QVariant)", 0, 0, 0},
    {nullptr, "RunOrHoldProcessingBool", "2holdScheme(bool)", 0, 0, 0},
    {nullptr, "exitRequested", "2exitRequested()", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Стенд", "fixprogramio", ":/new/prefix1/save-icon.png", "Тестовые", nullptr, rows,
    sizeof rows / sizeof rows[0], 0, 2, nullptr, InvokableConstructor, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr int rounds = 12;

} // namespace

class ProgramIo : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE ProgramIo() : PluginInterface(staticDescriptor)
    {
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, &ProgramIo::sendRound);
    }

signals:
    void sendInt(QString pin, QVariant value);
    void sendFloat(QString pin, QVariant value);
    void sendText(QString pin, QVariant value);
    void sendBool(QString pin, QVariant value);
    void holdScheme(bool on);
    void exitRequested();

public slots:
    void turnMeOn(bool on)
    {
        if (on && round == 0)
            timer.start();
        else if (!on)
            timer.stop();
    }
    void collect(QString pin, QVariant value)
    {
        got << QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()), value.toString());
        writeReport("fixprogramio", descriptor.instance, {{"got", got.join(QLatin1Char('|'))}, {"pin", pin}});
    }

private:
    void sendRound()
    {
        const int n = int(descriptor.instance);
        ++round;
        const QString pin = QStringLiteral("Стенд.%1").arg(n);
        emit sendInt(pin, 1000 * n + round);
        emit sendFloat(pin, n + round + 0.125);
        emit sendText(pin, QStringLiteral("Привет-%1-%2").arg(n).arg(round));
        emit sendBool(pin, round % 2 == 0);
        if (round >= rounds) {
            timer.stop();
            if (n == 0 && qEnvironmentVariableIsSet("FIXPROGRAMIO_QUIT"))
                QTimer::singleShot(500, this, [this] { emit exitRequested(); });
            else if (n == 0)
                QTimer::singleShot(500, this, [this] { emit holdScheme(false); });
        }
    }

    QTimer timer;
    int round = 0;
    QStringList got;
};

#include "fixprogramio.moc"
