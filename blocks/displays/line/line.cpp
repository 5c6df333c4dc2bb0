#include "wcontrol.h"
#include "widgetsettings.h"

// The line has no tool-tip input row; its slot stays for programs.
static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Задание ширины", "_setWidth"),
    WCONTROL_INPUT("Задание направления", "_setDirection"),
    WCONTROL_INPUT("Задание стиля", "_setStyle"),
    WCONTROL_SHOW_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Линия", "panelline", rows);

namespace {

const char *const thicknessHelp = "Значения больше 3 влияют на глубину при стилях\nВыдавленный и Вдавленный";
const char *const directionHelp = "Если флаг установлен, то линия вертикальная,\nили горизонтальная, если сброшен";

} // namespace

void WControl::initBlock() { resize(50, 10); }

// Bits 0-1 are the line width, bits 2-3 the mid-line width; higher bits are ignored.
void WControl::setThickness(uint value)
{
    setLineWidth(int(value & 3));
    setMidLineWidth(int((value >> 2) & 3));
}

// A line that turns swaps its sides; a frame without a line shape only takes the shape.
void WControl::setDirection(bool vertical)
{
    const Shape shape = frameShape();
    if ((shape == VLine && !vertical) || (shape == HLine && vertical))
        resize(height(), width());
    setFrameShape(vertical ? VLine : HLine);
}

// A style past the table takes its last entry.
void WControl::setStyle(uint index)
{
    static const Shadow shadows[] = {Plain, Raised, Sunken};
    setFrameShadow(shadows[qMin(index, 2u)]);
}

// The thickness has its own key: "width" is the widget's width.
SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    setThickness(list.declare(QStringLiteral("linewidth"), 0, Setting::Int, wtr(".Ширина"), limits(0, 15), 1,
                              wtr(thicknessHelp))
                     .toUInt());
    setDirection(list.declare(QStringLiteral("direction"), false, Setting::Bool, wtr(".Направление вертикально"), 0,
                              0, wtr(directionHelp))
                     .toBool());
    setStyle(uint(choiceIndex(list.declare(QStringLiteral("style"), 0, Setting::Choice, wtr(".Стиль"),
                                           QStringList{wtr("Ровный"), wtr("Выдавленный"), wtr("Вдавленный")}, 0),
                              3)));
    design.exchangeCommonSettings(list, false);
    return list;
}

QString WControl::getSomeText() { return hoverText(wtr("Линия ") + QVariant(pos()).toString()); }

void WControl::_setWidth(QString, QVariant value) { setThickness(value.toUInt()); }
void WControl::_setDirection(QString, QVariant value) { setDirection(value.toBool()); }
void WControl::_setStyle(QString, QVariant value) { setStyle(value.toUInt()); }
