/*
 * Integer edit block. exchangeSettings sets the range and step with signals blocked, offers the
 * start value within the resulting range, and hands that value to exchangeEditTail with the
 * remaining shared settings.
 */
#include <climits>

#include "numberedit.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForInt", "answeredNewInt(int)"),
    WCONTROL_OUTPUT("Значение", "outValue"),
    WCONTROL_INPUT("Выдать значение", "_outValue"),
    WCONTROL_INPUT("Начальное значение", "setVal"),
    WCONTROL_INPUT("Минимальное значение", "setMin"),
    WCONTROL_INPUT("Максимальное значение", "setMax"),
    WCONTROL_INPUT("Шаг изменения", "setStep"),
    WCONTROL_INPUT("Задание префикса", "_setPrefix"),
    WCONTROL_INPUT("Задание суффикса", "_setSuffix"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Целое", "panelintedit", rows);

// QSpinBox emits editingFinished on Enter and on losing focus, and either one triggers _sendVal.
void WControl::initBlock() { connect(this, &QAbstractSpinBox::editingFinished, this, &WControl::_sendVal); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list);
    int start = 0;
    {
        // Range changes stay silent; the common keys above report their own changes.
        const QSignalBlocker blocker(this);
        const QVariantList range = limits(INT_MIN, INT_MAX);
        setMinimum(list.declare(QStringLiteral("min"), INT_MIN, Setting::Int, wtr(".Минимальное"), range, 1).toInt());
        // A maximum below the minimum is raised to it: min 10 and max 5 give the range 10..10.
        int mx = list.declare(QStringLiteral("max"), INT_MAX, Setting::Int, wtr(".Максимальное"), range, 1).toInt();
        if (mx < minimum())
            mx = minimum();
        setMaximum(mx);
        setSingleStep(list.declare(QStringLiteral("step"), 1, Setting::Int, wtr(".Шаг"), range, 1).toInt());
        // The limits and step for the start value are read back from the widget after the range is
        // set, so they already include that correction.
        start = list.declare(QStringLiteral("startvalue"), 0, Setting::Int, wtr(".Начальное значение"),
                             limits(minimum(), maximum()), singleStep())
                    .toInt();
    }

    exchangeEditTail(this, list, Setting::Int, start);

    design.exchangeColorSettings(list);
    return list;
}

QString WControl::getSomeText() { return hoverText(QString::number(value())); }

void WControl::requestForInt(uint instance)
{
    // Answers only when addressed(instance) accepts the request.
    if (addressed(instance))
        emit answeredNewInt(value());
}
