/*
 * Builds the check-box block: exchangeSettings reads the tristate option, the start state, the
 * caption and whether to save the state, then sets the check state from the saved "isChecked"
 * value or the start choice. Every state change, whether from the user, an input or the settings
 * themselves, reaches _toggled, which stores the state when saving is on and sends its number.
 * requestForCheck answers with the current state as a number.
 */
#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForCheck", "answeredNewCheck(uint)"),
    WCONTROL_OUTPUT("Состояние изменено", "sendState"),
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_TAIL_ROWS,
    WCONTROL_INPUT("Изменить состояние", "_setChecked"),
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Флажок", "panelcheckbox", rows);

void WControl::initBlock()
{
    resize(100, 20);
    connect(this, &QCheckBox::stateChanged, this, &WControl::_toggled);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    setTristate(list.declare(QStringLiteral("isTristate"), false, Setting::Bool, wtr(".Три состояния")).toBool());
    // The choices are listed in the order of Qt::CheckState, so index 0, 1 and 2 are unchecked,
    // partly checked and checked.
    const int start = choiceIndex(list.declare(QStringLiteral("startchecked"), 0, Setting::Choice,
                                               wtr(".Начальное состояние"),
                                               QStringList{wtr("Не отмечен"), wtr("Частично отмечен"), wtr("Отмечен")},
                                               0),
                                  3);
    design.exchangeCommonSettings(list);
    setText(declareText(list, moduleDescriptor.caption));
    saveState = declareSaveState(list, blocktexts::saveStateHelp);
    // The saved value is stored as an Int, the same number _toggled writes under "isChecked".
    const QVariant state = savedOrStart(list, saveState, QStringLiteral("isChecked"), Setting::Int, int(checkState()), start);
    // setCheckState emits stateChanged when the state differs, which runs _toggled and can store
    // the state again.
    setCheckState(Qt::CheckState(choiceIndex(state, 3)));
    return list;
}

QString WControl::getSomeText() { return hoverText(text()); }

void WControl::_toggled(int state)
{
    if (saveState)
        emit changeVariant(QStringLiteral("isChecked"), state, false, true);
    // The state is sent as 0, 1 or 2, matching Qt::CheckState.
    emit sendState(pinName(), state);
}

void WControl::_setText(QString, QVariant value) { setText(value.toString()); }

// A Bool is checked or not; a number above 2 is checked.
void WControl::_setChecked(QString, QVariant value)
{
    // true becomes 2 and false 0; a number is capped at 2, so 1 gives partly checked and 7 gives
    // checked.
    const uint state = value.typeId() == QMetaType::Bool ? (value.toBool() ? 2u : 0u) : qMin(value.toUInt(), 2u);
    setCheckState(Qt::CheckState(state));
}

void WControl::requestForCheck(uint instance)
{
    // Only the addressed instance answers, with the state as 0, 1 or 2.
    if (addressed(instance))
        emit answeredNewCheck(uint(checkState()));
}
