#include <climits>

#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    {nullptr, "requestForSlider(unsigned int)", "1requestForSlider(unsigned int)", 0, 1, 0},
    {nullptr, nullptr, "2answeredNewSlider(int)", 0, 0, 0},
    {"Изменение значения", "QString,QVariant", "2sendValue(QString,QVariant)", 0, 0, 0},
    {"Ориентация вертикально", "QString,QVariant", "1setOrient(QString,QVariant)", 0, 0, 0},
    {"Минимальное значение", "QString,QVariant", "1setMin(QString,QVariant)", 0, 0, 0},
    {"Максимальное значение", "QString,QVariant", "1setMax(QString,QVariant)", 0, 0, 0},
    {"Начальное значение", "QString,QVariant", "1setVal(QString,QVariant)", 0, 0, 0},
    {"Шаг изменения", "QString,QVariant", "1setStep(QString,QVariant)", 0, 0, 0},
    {"Шаг изменения PgUp/PgDn", "QString,QVariant", "1setPage(QString,QVariant)", 0, 0, 0},
    {"Шаг штрихов", "QString,QVariant", "1setInterval(QString,QVariant)", 0, 0, 0},
    {"Положение штризов", "QString,QVariant", "1setTicks(QString,QVariant)", 0, 0, 0},
    {"Отслеживание изменения", "QString,QVariant", "1setTrack(QString,QVariant)", 0, 0, 0},
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Движок", "panelslider", rows);

void WControl::initBlock()
{
    resize(40, 30);
    connect(this, &QAbstractSlider::valueChanged, this, &WControl::_sendVal);
}

void WControl::orient(bool vertical)
{
    if ((orientation() == Qt::Vertical) != vertical)
        resize(height(), width());
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    const int before = value();
    const QVariantList range = limits(INT_MIN, INT_MAX);
    {
        const QSignalBlocker blocker(this);
        orient(list.declare(QStringLiteral("orientaion"), false, Setting::Bool, wtr(".Ориентация вертикально"))
                   .toBool());
        setMinimum(
            list.declare(QStringLiteral("min"), INT_MIN, Setting::Int, wtr(".Минимальное значение"), range, 1).toInt());
        setMaximum(
            list.declare(QStringLiteral("max"), INT_MAX, Setting::Int, wtr(".Максимальное значение"), range, 1).toInt());
        setSingleStep(list.declare(QStringLiteral("step"), 1, Setting::Int, wtr(".Шаг изменения"), range, 1).toInt());
        setPageStep(
            list.declare(QStringLiteral("pagestep"), 10, Setting::Int, wtr(".Шаг изменения PgUp/PgDn"), range, 10)
                .toInt());
    }
    int start =
        list.declare(QStringLiteral("startvalue"), 0, Setting::Int, wtr(".Начальное значение"), range, 1).toInt();
    setTickInterval(list.declare(QStringLiteral("interval"), 5, Setting::Int, wtr(".Шаг штрихов"), range, 5).toInt());
    setTickPosition(TickPosition(list.declare(QStringLiteral("tickpos"), 0, Setting::Choice, wtr(".Положение штрихов"),
                                              QStringList{wtr("Нет штрихов"), wtr("Сверху/слева"), wtr("Внизу/справа"),
                                                          wtr("С обеих сторон")},
                                              0)
                                     .toInt()));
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
        _sendVal(value());
    return list;
}

QString WControl::getSomeText()
{
    design.hovered = true;
    update();
    return QString::number(value());
}

void WControl::_sendVal(int v)
{
    sentSinceExchange = true;
    if (saveValue)
        emit changeVariant(QStringLiteral("value"), v, false, true);
    emit sendValue(pinName(), v);
}

void WControl::requestForSlider(uint instance)
{
    if (instance == descriptor.instance)
        emit answeredNewSlider(value());
}

void WControl::setOrient(QString, QVariant v) { orient(v.toBool()); }
void WControl::setVal(QString, QVariant v) { setValue(v.toInt()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.toInt()); }
void WControl::setInterval(QString, QVariant v) { setTickInterval(v.toInt()); }
void WControl::setPage(QString, QVariant v) { setPageStep(v.toInt()); }
void WControl::setTicks(QString, QVariant v) { setTickPosition(TickPosition(v.toInt())); }
void WControl::setTrack(QString, QVariant v) { setTracking(v.toBool()); }
