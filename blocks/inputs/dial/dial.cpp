#include <climits>

#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    {nullptr, "requestForDial(unsigned int)", "1requestForDial(unsigned int)", 0, 1, 0},
    {nullptr, nullptr, "2answeredNewDial(int)", 0, 0, 0},
    {"Изменение значения", "QString,QVariant", "2sendValue(QString,QVariant)", 0, 0, 0},
    {"Минимальное значение", "QString,QVariant", "1setMin(QString,QVariant)", 0, 0, 0},
    {"Максимальное значение", "QString,QVariant", "1setMax(QString,QVariant)", 0, 0, 0},
    {"Начальное значение", "QString,QVariant", "1setVal(QString,QVariant)", 0, 0, 0},
    {"Шаг изменения", "QString,QVariant", "1setStep(QString,QVariant)", 0, 0, 0},
    {"Шаг изменения PgUp/PgDn", "QString,QVariant", "1setPage(QString,QVariant)", 0, 0, 0},
    {"Шаг штрихов", "QString,QVariant", "1setInterval(QString,QVariant)", 0, 0, 0},
    {"Штрихи видимы", "QString,QVariant", "1setTicks(QString,QVariant)", 0, 0, 0},
    {"Отслеживание изменения", "QString,QVariant", "1setTrack(QString,QVariant)", 0, 0, 0},
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Ручка", "paneldial", rows);

void WControl::initBlock()
{
    resize(30, 30);
    connect(this, &QAbstractSlider::valueChanged, this, &WControl::_setVal);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    const int before = value();
    const QVariantList range = limits(INT_MIN, INT_MAX);
    {
        const QSignalBlocker blocker(this);
        setMinimum(list.declare(QStringLiteral("min"), 0, Setting::Int, wtr(".Минимальное значение"), range, 1).toInt());
        setMaximum(
            list.declare(QStringLiteral("max"), 100, Setting::Int, wtr(".Максимальное значение"), range, 1).toInt());
        setSingleStep(list.declare(QStringLiteral("step"), 1, Setting::Int, wtr(".Шаг изменения"), range, 1).toInt());
        setPageStep(
            list.declare(QStringLiteral("pagestep"), 10, Setting::Int, wtr(".Шаг изменения PgUp/PgDn"), range, 10)
                .toInt());
    }
    int start =
        list.declare(QStringLiteral("startvalue"), 0, Setting::Int, wtr(".Начальное значение"), range, 1).toInt();
    setNotchTarget(
        list.declare(QStringLiteral("notchesnumber"), 10, Setting::Int, wtr(".Шаг штрихов"), range, 5).toDouble());
    setNotchesVisible(
        list.declare(QStringLiteral("notchesvisible"), true, Setting::Bool, wtr(".Штрихи видимы")).toBool());
    setTracking(list.declare(QStringLiteral("tracking"), true, Setting::Bool, wtr(".Отслеживание изменения"), 0, 0,
                             wtr(blocktexts::trackingHelp))
                    .toBool());
    design.exchangeCommonSettings(list, false);
    saveValue = list.declare(QStringLiteral("savevalue"), false, Setting::Bool, wtr(".Сохранять значение"), 0, 0,
                             wtr(blocktexts::saveValueHelp))
                    .toBool();
    if (saveValue)
        start = list.declare(QStringLiteral("value"), value(), Setting::Int, QString()).toInt();

    // A range that moved the value silently still makes one change to send.
    sentSinceExchange = false;
    setValue(start);
    if (!sentSinceExchange && value() != before)
        _setVal(value());
    return list;
}

QString WControl::getSomeText()
{
    design.hovered = true;
    update();
    return QString::number(value());
}

void WControl::_setVal(int v)
{
    sentSinceExchange = true;
    if (saveValue)
        emit changeVariant(QStringLiteral("value"), v, false, true);
    emit sendValue(pinName(), v);
}

void WControl::requestForDial(uint instance)
{
    if (instance == descriptor.instance)
        emit answeredNewDial(value());
}

void WControl::setVal(QString, QVariant v) { setValue(v.toInt()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.toInt()); }
void WControl::setInterval(QString, QVariant v) { setNotchTarget(v.toDouble()); }
void WControl::setPage(QString, QVariant v) { setPageStep(v.toInt()); }
void WControl::setTicks(QString, QVariant v) { setNotchesVisible(v.toBool()); }
void WControl::setTrack(QString, QVariant v) { setTracking(v.toBool()); }
