/*
 * Declares the group box block's sockets and descriptor, and maps its settings and four inputs
 * onto the frame's title, title check box and checked state. A toggle of the title check box, from
 * a click or an input, is forwarded by _toggled as sendToggled under the block's pin name.
 */
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_OUTPUT("Вкл-выкл", "sendToggled"),
    WCONTROL_INPUT("Включить-выключить", "_setChecked"),
    WCONTROL_INPUT("Разрешить переключение", "_setCheckable"),
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Рамка", "pgroupbox", rows);

namespace {

const char *const checkedHelp =
    "Задает состояние флажка разрешения у тех рамок, где\nон включен. Игнорируется, если флажок не включен.";

} // namespace

void WControl::initBlock()
{
    resize(50, 40);
    // Forwards each change of the title check box; the settings exchange blocks this path while it
    // applies state.
    connect(this, &QGroupBox::toggled, this, &WControl::_toggled);
}

// Applying the settings sends nothing.
SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    // Blocks toggled for this scope, so the setChecked below emits no sendToggled.
    const QSignalBlocker blocker(this);
    setCheckable(
        list.declare(QStringLiteral("isCheckable"), false, Setting::Bool, wtr(".Рамка с флажком разрешения")).toBool());
    const bool checked =
        list.declare(QStringLiteral("isChecked"), false, Setting::Bool, wtr(".Разрешено"), 0, 0, wtr(checkedHelp))
            .toBool();
    // setCheckable ran first, so this reads the new setting and the stored checked state is used
    // only when the box has the check box.
    if (isCheckable())
        setChecked(checked);
    design.exchangeCommonSettings(list);
    setTitle(declareText(list, moduleDescriptor.caption));
    return list;
}

QString WControl::getSomeText() { return hoverText(title()); }

void WControl::_toggled(bool on) { emit sendToggled(pinName(), on); }

// A box without a title check box ignores the state.
void WControl::_setChecked(QString, QVariant value)
{
    if (isCheckable())
        setChecked(value.toBool());
}

void WControl::_setCheckable(QString, QVariant value) { setCheckable(value.toBool()); }
void WControl::_setText(QString, QVariant value) { setTitle(value.toString()); }
int WControl::getInstance() { return int(descriptor.instance); }
