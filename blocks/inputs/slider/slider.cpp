/*
 * Linear slider block that uses the same sliderblock helpers as the dial. Its range defaults to
 * the full int range, and its orientation setting also turns the widget's size.
 */
#include "sliderblock.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForSlider", "answeredNewSlider(int)"),
    WCONTROL_OUTPUT("Изменение значения", "sendValue"),
    WCONTROL_INPUT("Ориентация вертикально", "setOrient"),
    WCONTROL_INPUT("Минимальное значение", "setMin"),
    WCONTROL_INPUT("Максимальное значение", "setMax"),
    WCONTROL_INPUT("Начальное значение", "setVal"),
    WCONTROL_INPUT("Шаг изменения", "setStep"),
    WCONTROL_INPUT("Шаг изменения PgUp/PgDn", "setPage"),
    WCONTROL_INPUT("Шаг штрихов", "setInterval"),
    WCONTROL_INPUT("Положение штризов", "setTicks"),
    WCONTROL_INPUT("Отслеживание изменения", "setTrack"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Движок", "panelslider", rows);

void WControl::initBlock()
{
    resize(40, 30);
    connect(this, &QAbstractSlider::valueChanged, this, &WControl::_sendVal);
}

// Swaps width and height only when the orientation really changes. A 40×30 horizontal slider made
// vertical becomes 30×40, and setting vertical a second time leaves it as it is.
void WControl::orient(bool vertical)
{
    if ((orientation() == Qt::Vertical) != vertical)
        resize(height(), width());
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    // Captured before any setting is applied, for finishSliderExchange.
    const int before = value();
    {
        // The exchange switches orientation with signals blocked; the setOrient pin does not block
        // them.
        const QSignalBlocker blocker(this);
        orient(list.declare(QStringLiteral("orientaion"), false, Setting::Bool, wtr(".Ориентация вертикально"))
                   .toBool());
    }
    exchangeSliderRange(this, list, INT_MIN, INT_MAX);
    const int start = declareStartValue(list);
    setTickInterval(list.declare(QStringLiteral("interval"), 5, Setting::Int, wtr(".Шаг штрихов"),
                                 limits(INT_MIN, INT_MAX), 5)
                        .toInt());
    // The choice index maps straight onto QSlider::TickPosition: 0 no ticks, 1 above or left, 2
    // below or right, 3 both sides, in the order of the captions.
    setTickPosition(TickPosition(list.declare(QStringLiteral("tickpos"), 0, Setting::Choice, wtr(".Положение штрихов"),
                                              QStringList{wtr("Нет штрихов"), wtr("Сверху/слева"), wtr("Внизу/справа"),
                                                          wtr("С обеих сторон")},
                                              0)
                                     .toInt()));
    setTracking(declareTracking(list));
    finishSliderExchange(this, list, start, before);
    return list;
}

// valueChanged fires for pin and user changes alike, and each one goes to sendSliderValue.
void WControl::_sendVal(int v) { sendSliderValue(this, v); }

void WControl::requestForSlider(uint instance)
{
    if (addressed(instance))
        emit answeredNewSlider(value());
}

void WControl::setOrient(QString, QVariant v) { orient(v.toBool()); }
void WControl::setInterval(QString, QVariant v) { setTickInterval(v.toInt()); }
void WControl::setTicks(QString, QVariant v) { setTickPosition(TickPosition(v.toInt())); }
