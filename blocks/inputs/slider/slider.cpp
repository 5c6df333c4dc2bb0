#include "sliderblock.h"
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
    {
        const QSignalBlocker blocker(this);
        orient(list.declare(QStringLiteral("orientaion"), false, Setting::Bool, wtr(".Ориентация вертикально"))
                   .toBool());
    }
    exchangeSliderRange(this, list, INT_MIN, INT_MAX);
    const int start = declareStartValue(list);
    setTickInterval(list.declare(QStringLiteral("interval"), 5, Setting::Int, wtr(".Шаг штрихов"),
                                 limits(INT_MIN, INT_MAX), 5)
                        .toInt());
    setTickPosition(TickPosition(list.declare(QStringLiteral("tickpos"), 0, Setting::Choice, wtr(".Положение штрихов"),
                                              QStringList{wtr("Нет штрихов"), wtr("Сверху/слева"), wtr("Внизу/справа"),
                                                          wtr("С обеих сторон")},
                                              0)
                                     .toInt()));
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

void WControl::_sendVal(int v) { sendSliderValue(this, v); }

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
