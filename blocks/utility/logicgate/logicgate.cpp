/*
 * Implements the configurable gate: exchangeSettings reads the mode and start state, resets the
 * remembered input and updates caption and picture, and in00 combines each input with the
 * remembered one and emits the result on two outputs. The two share mode and previous, so every
 * settings exchange restarts the sequence from the start state. Caption and picture for each mode
 * come from one table indexed by mode.
 */
#include "logicgate.h"

#include "instancenames.h"

namespace {

// Pin table; the leading 1 or 2 in each signature is the Qt slot or signal marker, so in00 is the
// input and output and notoutput are the outputs.
SOCKETINFO rows[] = {
    {"Прямой", "QString,QVariant", "2output(QString,QVariant)", 0, 0, 0},
    {"Инверсный", "QString,QVariant", "2notoutput(QString,QVariant)", 0, 0, 0},
    {"Прямой", "QString,QVariant", "1in00(QString,QVariant)", 0, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
};

// Caption and picture are filled in per instance from the mode.
const SEGINTERFACES moduleDescriptor = {
    nullptr, "logicgate", nullptr, "Логические элементы", nullptr, rows, 4, 0, 32, nullptr,
    WindowOnlyOnScheme | InvokableConstructor, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, "Универсальный настраиваемый логический элемент", nullptr};

struct ModeLook {
    const char *caption;
    const char *iconPath;
};

const ModeLook looks[] = {
    {QT_TRANSLATE_NOOP("LogicGate", "И"), ":/logicgate/binaryand.png"},
    {QT_TRANSLATE_NOOP("LogicGate", "ИЛИ"), ":/logicgate/binaryor.png"},
    {QT_TRANSLATE_NOOP("LogicGate", "ИСКЛ.ИЛИ"), ":/logicgate/binaryxor.png"},
};

// Counts the table rows; a new mode without its own case in in00 would compute XOR through the
// default branch.
constexpr int modeCount = int(sizeof looks / sizeof looks[0]);

} // namespace

LogicGate::LogicGate() : PluginInterface(moduleDescriptor)
{
    descriptor.object = this;
    descriptor.caption = looks[0].caption;
    descriptor.iconPath = looks[0].iconPath;
}

SettingsList LogicGate::exchangeSettings(SettingsList list, QString *, QString *)
{
    const QStringList modes{tr("И"), tr("ИЛИ"), tr("ИСКЛ.ИЛИ")};
    const QStringList states{tr("ЛОЖЬ"), tr("ИСТИНА")};
    const uint chosen = list.declare(QStringLiteral("mode"), 0, Setting::Choice, tr(".Функция"), modes, 0,
                                     tr("При получении сигнала на вход, на выходы выдяются\n"
                                        "сигналы, вычисленные как заданная здесь логическая\n"
                                        "функция с предыдущим полученным сигналом. Первый\n"
                                        "раз вместо предыдущего сигнала используется состояние,\n"
                                        "заданное в настройке \"Начальное состояние\".\n"))
                            .toUInt();
    // Each exchange resets the remembered input, so the next in00 compares against the start state
    // rather than the last input received.
    previous = list.declare(QStringLiteral("startstate"), 0, Setting::Choice, tr(".Начальное состояние"), states, 0)
                   .toBool();
    // A stored index outside the choices would name no picture: such a gate is an AND.
    mode = chosen < uint(modeCount) ? int(chosen) : 0;

    descriptor.caption = looks[mode].caption;
    descriptor.iconPath = looks[mode].iconPath;
    // The scheme item is a QObject first, so its address is its QObject's.
    if (descriptor.item)
        QMetaObject::invokeMethod(reinterpret_cast<QObject *>(descriptor.item), "changePic", Qt::AutoConnection,
                                  Q_ARG(QString, QString::fromUtf8(descriptor.iconPath)));
    return list;
}

void LogicGate::itemDoubleClicked() { emit editSetting(instanceObjectName(&descriptor), QString()); }

void LogicGate::in00(QString, QVariant value)
{
    const bool input = value.toBool();
    bool result = false;
    switch (mode) {
    case 0:
        result = input && previous;
        break;
    case 1:
        result = input || previous;
        break;
    default:
        result = input != previous;
        break;
    }
    const QString pin = instanceObjectName(&descriptor);
    emit output(pin, result);
    emit notoutput(pin, !result);
    // Stored only after both outputs are sent: XOR from false with inputs true, true, false gives
    // true, false, true.
    previous = input;
}
