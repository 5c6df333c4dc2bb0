/*
 * Declares the progress block's value, range and text sockets and applies format, orientation,
 * direction, alignment and range settings to the bar. The sendText output after each value input
 * and the answer to an addressed request both use getSomeText, so they carry the same text.
 */
#include <climits>

#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForProgress", "answeredNewProgress(QString)"),
    WCONTROL_OUTPUT("Текстовое значение", "sendText"),
    WCONTROL_INPUT("Текущее значение", "setVal"),
    WCONTROL_INPUT("Минимальное значение", "setMin"),
    WCONTROL_INPUT("Максимальное значение", "setMax"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Прогресс", "panelprogress", rows);

namespace {

const char *const formatHelp = "Формат вывода значения:\n%p - заменяется на значение в процентах\n%v - заменяется на "
                               "текущее абсолютное значение\n%m - заменяется на количество шагов изменения.";

} // namespace

void WControl::initBlock() { resize(100, 20); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list);
    // The default "%p%" shows the percentage, e.g. value 50 in 0..100 as 50%.
    setFormat(list.declare(QStringLiteral("format"), QStringLiteral("%p%"), Setting::String, wtr(".Формат"), 0, 0,
                           wtr(formatHelp))
                  .toString());
    setOrientation(list.declare(QStringLiteral("orientation"), false, Setting::Bool, wtr(".Вертикальный")).toBool()
                       ? Qt::Vertical
                       : Qt::Horizontal);
    setInvertedAppearance(list.declare(QStringLiteral("invertion"), false, Setting::Bool, wtr(".Инверсный")).toBool());
    setTextDirection(
        list.declare(QStringLiteral("direction"), false, Setting::Bool, wtr(".По вертикали сверху вниз")).toBool()
            ? TopToBottom
            : BottomToTop);
    setAlignment(declareAlignment(list));
    // One int range, built once, limits both bounds; the minimum is applied before the maximum,
    // with defaults 0 and 100.
    const QVariantList range = limits(INT_MIN, INT_MAX);
    setMinimum(list.declare(QStringLiteral("min"), 0, Setting::Int, wtr(".Минимальное значение"), range, 1).toInt());
    setMaximum(
        list.declare(QStringLiteral("max"), 100, Setting::Int, wtr(".Максимальное значение"), range, 1).toInt());
    return list;
}

QString WControl::getSomeText() { return hoverText(QString::number(value())); }

// The bar keeps its value when the new one lies outside its range; the text
// sent is always the value it shows.
void WControl::setVal(QString, QVariant v)
{
    setValue(v.toInt());
    // Sent even when the input was ignored, so the receiver learns the value that stays on the
    // bar.
    emit sendText(pinName(), getSomeText());
}

void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }

void WControl::requestForProgress(uint instance)
{
    // Answers only when addressed accepts the requested instance number.
    if (addressed(instance))
        emit answeredNewProgress(getSomeText());
}
