#include "sliderblock.h"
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
    exchangeSliderRange(this, list, 0, 100);
    const int start = declareStartValue(list);
    setNotchTarget(list.declare(QStringLiteral("notchesnumber"), 10, Setting::Int, wtr(".Шаг штрихов"),
                                limits(INT_MIN, INT_MAX), 5)
                       .toInt());
    setNotchesVisible(
        list.declare(QStringLiteral("notchesvisible"), true, Setting::Bool, wtr(".Штрихи видимы")).toBool());
    setTracking(declareTracking(list));
    finishSliderExchange(this, list, start, before);
    return list;
}

QString WControl::getSomeText()
{
    design.hovered = true;
    update();
    return QString::number(value());
}

void WControl::_setVal(int v) { sendSliderValue(this, v); }

void WControl::requestForDial(uint instance)
{
    if (instance == descriptor.instance)
        emit answeredNewDial(value());
}

void WControl::setVal(QString, QVariant v) { setValue(v.toInt()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.toInt()); }
void WControl::setInterval(QString, QVariant v) { setNotchTarget(v.toInt()); }
void WControl::setPage(QString, QVariant v) { setPageStep(v.toInt()); }
void WControl::setTicks(QString, QVariant v) { setNotchesVisible(v.toBool()); }
void WControl::setTrack(QString, QVariant v) { setTracking(v.toBool()); }
