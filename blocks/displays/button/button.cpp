/*
 * Builds the push-button block from its row table and descriptor, applies its settings and relays
 * the button's events to its outputs. exchangeSettings first decides whether the button latches,
 * then reads both captions and, for a latching button only, whether its state is saved; it sets
 * the checked state from the saved or start value before choosing the caption. A plain button
 * reports press and release, while a latching one reports each toggle with its new caption.
 * requestForButton answers with the checked state of a latching button or the pressed state of a
 * plain one.
 */
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForButton", "answeredNewButton(bool)"),
    WCONTROL_OUTPUT("Состояние изменилось", "sendBool"),
    WCONTROL_OUTPUT("Надпись", "sendText"),
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_TAIL_ROWS,
    WCONTROL_INPUT("Включить-выключить", "_setChecked"),
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Кнопка", "panelbutton", rows);

namespace {

const char *const latchingOnly = "Используется только у кнопок с фиксацией состояния";
const char *const saveStateHelp =
    "Используется только у кнопок с фиксацией состояния.\nЕсли установлено, то состояние будет сохраняться "
    "при\nвыходе и восстанавливаться при запуске.\nЕсли сброшено, то при запуске всегда будет "
    "устанавливаться\nсостояние, заданное в настройке \".Начальное состояние\".\nВнимание! Если вход кнопки "
    "\"Включить-выключить\" подключенк какому-либо сигналу, то сохраняться будет то состояние,\nкоторое кнопка "
    "получит последним в этом сигнале. В таком\nслучае настройка \".Сохранять состояние\" игнорируется.";

} // namespace

void WControl::initBlock()
{
    resize(30, 10);
    connect(this, &QAbstractButton::pressed, this, &WControl::_pressed);
    connect(this, &QAbstractButton::released, this, &WControl::_released);
    connect(this, &QAbstractButton::toggled, this, &WControl::_toggled);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    // Set first, so every isCheckable() test further down sees this setting.
    setCheckable(list.declare(QStringLiteral("isCheckable"), false, Setting::Bool, wtr(".Кнопка с фиксацией")).toBool());
    const bool start = list.declare(QStringLiteral("startchecked"), false, Setting::Bool,
                                    wtr(".Начальное состояние \"нажато\""), 0, 0, wtr(latchingOnly))
                           .toBool();
    design.exchangeCommonSettings(list);
    releasedCaption = declareText(list, moduleDescriptor.caption);
    // When no caption has been set for the latched state, it defaults to the descriptor's caption
    // text.
    latchedCaption = list.declare(QStringLiteral("texton"), captionText(moduleDescriptor.caption), Setting::String,
                                  wtr(".Надпись на нажатой"), 0, 0, wtr(latchingOnly))
                         .toString();
    // saveState is declared only for a latching button; a plain button keeps false, so _toggled
    // never stores its state.
    if (isCheckable()) {
        saveState = declareSaveState(list, saveStateHelp);
        // setChecked emits toggled when the state really changes, so _toggled can run while
        // settings are being applied.
        setChecked(savedOrStart(list, saveState, QStringLiteral("isDown"), Setting::Bool, isChecked(), start).toBool());
    }
    // Runs after setChecked because stateCaption chooses the caption from isChecked().
    setText(stateCaption());
    return list;
}

QString WControl::getSomeText() { return hoverText(text()); }

void WControl::_pressed()
{
    // A latching button reports through _toggled instead; a plain one sends true and its current
    // caption on press.
    if (isCheckable())
        return;
    emit sendBool(pinName(), true);
    emit sendText(pinName(), text());
}

void WControl::_released()
{
    // On release a plain button sends only false and no caption.
    if (!isCheckable())
        emit sendBool(pinName(), false);
}

void WControl::_toggled(bool on)
{
    // The state is stored under "isDown", the same key exchangeSettings reads it back from.
    if (isCheckable() && saveState)
        emit changeVariant(QStringLiteral("isDown"), on, false, true);
    if (isCheckable())
        setText(stateCaption());
    // Both outputs fire on each toggle, so one click on a latching button sends the state and the
    // caption that now matches it.
    emit sendBool(pinName(), on);
    emit sendText(pinName(), stateCaption());
}

void WControl::_setText(QString, QVariant value) { setText(value.toString()); }

// A plain button ignores the state.
void WControl::_setChecked(QString, QVariant value)
{
    if (isCheckable())
        setChecked(value.toBool());
}

void WControl::requestForButton(uint instance)
{
    // Only the addressed instance answers: a latching button reports isChecked(), a plain one
    // whether it is held down at that moment.
    if (addressed(instance))
        emit answeredNewButton(isCheckable() ? isChecked() : isDown());
}
