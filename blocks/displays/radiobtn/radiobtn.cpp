/*
 * Declares the radio button block's sockets and applies its caption and state settings. Press and
 * release go out as sendBool true and false, and each toggle goes out as sendBool too, after being
 * kept under isDown when state saving is on. The input, the restored setting and the answer all
 * use the down look, not the checked state a click changes.
 */
#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForRadio", "answeredNewRadio(bool)"),
    WCONTROL_OUTPUT("Состояние изменилось", "sendBool"),
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_TAIL_ROWS,
    WCONTROL_INPUT("Включить-выключить", "_setChecked"),
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Радио", "panelradiobtn", rows);

void WControl::initBlock()
{
    resize(100, 10);
    // Each connection turns one button signal into sendBool, so a click yields press, toggle and
    // release values in that order.
    connect(this, &QAbstractButton::pressed, this, &WControl::_pressed);
    connect(this, &QAbstractButton::released, this, &WControl::_released);
    connect(this, &QAbstractButton::toggled, this, &WControl::_toggled);
}

// The state goes to the down look, which sends nothing.
SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    // Read before the common settings, so startdown is the first key the exchange declares.
    const bool start =
        list.declare(QStringLiteral("startdown"), false, Setting::Bool, wtr(".Начальное состояние \"нажато\"")).toBool();
    design.exchangeCommonSettings(list);
    setText(declareText(list, moduleDescriptor.caption));
    saveState = declareSaveState(list, blocktexts::saveStateHelp);
    // With saving on, a stored isDown beats start; without saving, isDown is not declared and
    // start decides.
    setDown(savedOrStart(list, saveState, QStringLiteral("isDown"), Setting::Bool, isDown(), start).toBool());
    return list;
}

QString WControl::getSomeText() { return hoverText(text()); }

void WControl::_pressed() { emit sendBool(pinName(), true); }
void WControl::_released() { emit sendBool(pinName(), false); }

void WControl::_toggled(bool on)
{
    // Kept before sendBool, so a listener sees the saved state ahead of the value.
    if (saveState)
        emit changeVariant(QStringLiteral("isDown"), on, false, true);
    emit sendBool(pinName(), on);
}

void WControl::_setText(QString, QVariant value) { setText(value.toString()); }

void WControl::_setChecked(QString, QVariant value)
{
    // Keeps the input silent; the tests expect no events from it.
    const QSignalBlocker blocker(this);
    setDown(value.toBool());
}

void WControl::requestForRadio(uint instance)
{
    // Answers the down look, which inputs and settings set, not the checked state.
    if (addressed(instance))
        emit answeredNewRadio(isDown());
}
