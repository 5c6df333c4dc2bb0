// Settings of the block: the program name, the pin names and whether only the
// on/off pin switches the block.

#include <QCoreApplication>

#include "inputthread.h"
#include "rycontrol.h"
#include "rycontroldescriptor.h"

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The first entry of S's kind that makes S unacceptable: S itself when its
// name is empty, else the first other entry with the same name; -1 when none.
int refusalOf(const SettingsList &list, int s, const QString &prefix)
{
    const QString name = list[s].value.toString();
    if (name.isEmpty())
        return s;
    for (int i = 0; i < list.size(); ++i)
        if (i != s && list[i].key.startsWith(prefix) && list[i].value.toString() == name)
            return i;
    return -1;
}

} // namespace

void RyControl::setSignalName(int output, QString name)
{
    if (output < 0 || output >= RY_CONTROL_OUTPUTS)
        return;
    outputNames[output] = name.toUtf8();
    descriptor.sockets[output].caption = outputNames[output].constData();
    publishNames();
}

void RyControl::setSlotName(int input, QString name)
{
    if (input < 0 || input >= RY_CONTROL_INPUTS)
        return;
    inputNames[input] = name.toUtf8();
    descriptor.sockets[ryFirstInputRow + input].caption = inputNames[input].constData();
    publishNames();
}

SettingsList RyControl::exchangeSettings(SettingsList list, QString *message, QString *key)
{
    const int named = list.indexOfKey(QStringLiteral("programName"));
    if (named >= 0 && list[named].value.toString().isEmpty()) {
        *key = QStringLiteral("programName");
        *message = tr("Имя программы не может быть пустым");
        return list;
    }
    const QString programName =
        list.declare(QStringLiteral("programName"), tr("Ry-интерфейс"), Setting::String, tr(".Имя программы"))
            .toString();
    QString outputs[RY_CONTROL_OUTPUTS], inputs[RY_CONTROL_INPUTS];
    for (int i = 0; i < RY_CONTROL_OUTPUTS; ++i)
        outputs[i] = list.declare(QStringLiteral("KeySignal.%1").arg(i), tr("Данные %1").arg(twoDigits(i + 1)),
                                  Setting::String, tr(".Название выхода.%1").arg(i))
                         .toString();
    for (int i = 0; i < RY_CONTROL_INPUTS; ++i)
        inputs[i] = list.declare(QStringLiteral("KeySlot.%1").arg(i), tr("Данные %1").arg(twoDigits(i + 1)),
                                 Setting::String, tr(".Название входа.%1").arg(i))
                        .toString();

    // Refused names never reach the pins: the block keeps the names its
    // settings hold until an exchange is accepted.
    for (int s = 0; s < list.size(); ++s) {
        const bool output = list[s].key.startsWith(QLatin1String("KeySignal"));
        if (!output && !list[s].key.startsWith(QLatin1String("KeySlot")))
            continue;
        const int refused = refusalOf(list, s, output ? QStringLiteral("KeySignal") : QStringLiteral("KeySlot"));
        if (refused < 0)
            continue;
        *key = list[refused].key;
        *message = (output ? tr("Дублирующее или пустое имя выхода\n") : tr("Дублирующее или пустое имя входа\n")) +
                   list[s].value.toString() +
                   (output ? tr("\nне допустимо.\nИмя выхода должно быть уникально внутри объекта,\nно "
                                "допускается совпадение имени выхода и входа")
                           : tr("\nне допустимо.\nИмя входа должно быть уникально внутри объекта,\nно "
                                "допускается совпадение имени входа и выхода"));
        return list;
    }
    programName8 = programName.toUtf8();
    descriptor.caption = programName8.constData();
    for (int i = 0; i < RY_CONTROL_OUTPUTS; ++i)
        setSignalName(i, outputs[i]);
    for (int i = 0; i < RY_CONTROL_INPUTS; ++i)
        setSlotName(i, inputs[i]);

    directoryChanged(QStringLiteral("."));
    inputThread->setObjectName(QStringLiteral("thread-") + busyName());
    inputThread->setCodec(nationalCodec());
    invokeOnItem("calcrect");
    // The library entries saved for the processor and the debugger are kept:
    // they belong to the library copies, which live as long as the block.
    turnOnlyFromSignal =
        list.declare(QStringLiteral("turnOnlyFromSignal"), false, Setting::Bool, tr(".Управление только от сигнала"),
                     0, 0,
                     tr("Если установлено, то процессор будет включаться\nи выключаться только сигнала на входе ") +
                         QLatin1Char('"') + tr("Вкл/Выкл") + QLatin1Char('"') +
                         tr("\nЕсли сброшено, то включаться и выключаться процессор\nбудет и по сигналу на этом "
                            "входе, и по сигналу включения\nвсей схемы."))
            .toBool();
    return list;
}
