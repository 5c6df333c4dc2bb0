#include <climits>

#include "numberedit.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    {nullptr, "requestForInt(unsigned int)", "1requestForInt(unsigned int)", 0, 1, 0},
    {nullptr, nullptr, "2answeredNewInt(int)", 0, 0, 0},
    {"Значение", "QString,QVariant", "2outValue(QString,QVariant)", 0, 0, 0},
    {"Выдать значение", "QString,QVariant", "1_outValue(QString,QVariant)", 0, 0, 0},
    {"Начальное значение", "QString,QVariant", "1setVal(QString,QVariant)", 0, 0, 0},
    {"Минимальное значение", "QString,QVariant", "1setMin(QString,QVariant)", 0, 0, 0},
    {"Максимальное значение", "QString,QVariant", "1setMax(QString,QVariant)", 0, 0, 0},
    {"Шаг изменения", "QString,QVariant", "1setStep(QString,QVariant)", 0, 0, 0},
    {"Задание префикса", "QString,QVariant", "1_setPrefix(QString,QVariant)", 0, 0, 0},
    {"Задание суффикса", "QString,QVariant", "1_setSuffix(QString,QVariant)", 0, 0, 0},
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Целое", "panelintedit", rows);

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
        int mx = list.declare(QStringLiteral("max"), INT_MAX, Setting::Int, wtr(".Максимальное"), range, 1).toInt();
        if (mx < minimum())
            mx = minimum();
        setMaximum(mx);
        setSingleStep(list.declare(QStringLiteral("step"), 1, Setting::Int, wtr(".Шаг"), range, 1).toInt());
        start = list.declare(QStringLiteral("startvalue"), 0, Setting::Int, wtr(".Начальное значение"),
                             limits(minimum(), maximum()), singleStep())
                    .toInt();
    }

    exchangeEditTail(this, list, Setting::Int, start);

    design.exchangeColorSettings(list);
    return list;
}

QString WControl::getSomeText()
{
    design.hovered = true;
    update();
    return QString::number(value());
}

void WControl::keyPressEvent(QKeyEvent *event)
{
    if (takeEnterKey(this, event))
        return;
    event->ignore();
    QSpinBox::keyPressEvent(event);
}

// Every focus-out ends editing, whether or not the text changed.
void WControl::focusOutEvent(QFocusEvent *event)
{
    finishSeen = false;
    QSpinBox::focusOutEvent(event);
    if (!finishSeen)
        _sendVal();
}

void WControl::_sendVal()
{
    finishSeen = true;
    finishEditing(this);
}

void WControl::requestForInt(uint instance)
{
    if (instance == descriptor.instance)
        emit answeredNewInt(value());
}

void WControl::setVal(QString, QVariant v) { setValue(v.toInt()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.toInt()); }
void WControl::_setPrefix(QString, QVariant v) { setPrefix(v.toString()); }
void WControl::_setSuffix(QString, QVariant v) { setSuffix(v.toString()); }

void WControl::_outValue(QString, QVariant v)
{
    if (v.toBool())
        emit outValue(pinName(), value());
}
