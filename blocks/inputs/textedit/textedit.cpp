/*
 * Turns a one-line QLineEdit into a scheme block. It has one text output and inputs that set the
 * text, the mask and the echo mode, that ask for the text, or that ask for it to be sent. The
 * settings exchange fixes the start text, mask, echo mode, whether Enter sends, and whether the
 * value is saved. The echo number it keeps then gates every send through sendText. Editing ends
 * either through editingFinished or through a focus loss, and both paths meet in the outText slot.
 * That slot saves the text when asked and sends it when sending on Enter is on.
 */
#include <QFocusEvent>

#include "wcontrol.h"
#include "widgetsettings.h"

// Socket rows sit between the head and tail macros. The request row pairs the incoming request
// with the answeredNewText(QString) reply, and each input names one of the underscore slots that
// take a pin name and a value.
static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForText", "answeredNewText(QString)"),
    WCONTROL_OUTPUT("Текст", "outText"),
    WCONTROL_INPUT("Выдать текст", "_outText"),
    WCONTROL_INPUT("Задание текста", "_setText"),
    WCONTROL_INPUT("Задание маски", "_setMask"),
    WCONTROL_INPUT("Режим ввода", "_setEcho"),
    WCONTROL_TAIL_ROWS,
};

// The block's descriptor is built from the rows above, so adding a socket means adding a row
// there.
const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Строка", "paneltextedit", rows);

namespace {

// Help text shown beside the mask setting; it lists the input mask characters QLineEdit accepts
// and the optional blank character after a semicolon.
const char *const maskHelp =
    "Маска состоит из последовательностей символов-шаблонов, с разделителями между ними.\nВ конце маски через точку "
    "запятую можно указать символ, который будет заменять пустые места.\nДопустимые символы-шаблоны:\nA - ASCII "
    "символ. A-Z, a-z.\na - ASCII символ допустим, но не требуется.\nN - ASCII алфавитно-цифровой символ требуется. "
    "A-Z, a-z, 0-9.\nn\t- ASCII алфавитно-цифровой символ допустим, но не требуется.\nX\t- Требуется любой "
    "символ.\nx\t- Любой символ допустим, но не требуется.\n9\t- ASCII цифра требуется. 0-9.\n0\t- ASCII цифра "
    "допустима, но не требуется (0-9).\nD\t- ASCII цифра требуется. 1-9.\nd\t- ASCII цифра допустима, но не "
    "требуется (1-9).\n#\t- ASCII цифра или +/- знак допустим, но не требуется.\nH\t- Шестнадцатеричный символ "
    "требуется. A-F, a-f, 0-9.\nh\t- Шестнадцатеричный символ допустим, но не требуется.\nB\t- Двоичный символ "
    "требуется. 0-1.\nb\t- Двоичный символ допустим, но не требуется.\n>\t- Все следующие символы вводятся в "
    "верхнем регистре.\n<\t- Все следующие символы вводятся в нижнем регистре.\n!\t- Отменить задание "
    "регистра.\n\\\tРазрешить использовать любой из символов выше, как разделитель.\nПримеры "
    "шаблонов:\n000.000.000.000;_\tIP адрес; пустоты заполнены _.\n>HHHHHHHH;0\t32 бит адрес памяти, заполнен 0-ми, "
    "всё в верхнем регистре\n0000-00-00\tISO дата";
// Help text for the Enter-sends setting; it warns that only the normal echo mode ever sends text.
const char *const enterHelp =
    "Если включено, то при нажатии Enter, Return (Ввод) \nили выходе из строки посылается сигнал \"Значение\". "
    "Если\nвыключено, то сигнал выдается только по команде \"Выдать\",\nподанной на соответствующий вход, либо "
    "программно.\nВнимание! Текст посылается, только если режим ввода установлен\n\"Нормальный\". В остальных "
    "случаях текст на выход не посылается.\nТакой текст может быть только считан программно.";
// Help text for the save-value setting; when the setting is off, every start shows the configured
// start text.
const char *const saveHelp = "Если установлено, то последний введенный текст будет\nсохраняться при выходе и "
                             "восстанавливаться при запуске.\nЕсли сброшено, то при запуске всегда будет "
                             "устанавливаться\nтекст, заданный в настройке \".Начальный текст\"";

} // namespace

void WControl::initBlock()
{
    // Default size of a fresh block, width 100 and height 20.
    resize(100, 20);
    // qOverload<> picks the argument-free outText slot, because outText is also the name of the
    // two-argument output signal.
    connect(this, &QLineEdit::editingFinished, this, qOverload<>(&WControl::outText));
}

// Common settings come first and colour settings last. Each declare returns the stored value or
// the given default, and the values are applied to the widget as they are read.
SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list);

    // The start text is read even when saving is on, so the setting keeps its entry either way.
    const QString startText =
        list.declare(QStringLiteral("starttext"), QString(), Setting::String, wtr(".Начальный текст")).toString();
    // The mask is set before any text below, so the text that is set afterwards is held to this
    // mask.
    setInputMask(list.declare(QStringLiteral("mask"), QString(), Setting::String, wtr(".Маска ввода"), 0, 0,
                              wtr(maskHelp))
                     .toString());
    // The choice index follows the order of QLineEdit::EchoMode: 0 normal, 1 no echo, 2 password,
    // 3 password echo on edit.
    applyEcho(list.declare(QStringLiteral("echomode"), 0, Setting::Choice, wtr(".Режим ввода"),
                           QStringList{wtr("Нормальный ввод"), wtr("Без эхо"), wtr("Ввод пароля"),
                                       wtr("Ввод пароля с эхо")})
                  .toInt());
    enterSends = list.declare(QStringLiteral("entersends"), true, Setting::Bool, wtr(".ВВОД посылает значение"), 0, 0,
                              wtr(enterHelp))
                     .toBool();
    saveValue = list.declare(QStringLiteral("savevalue"), false, Setting::Bool, wtr(".Сохранять значение"), 0, 0,
                             wtr(saveHelp))
                    .toBool();
    if (saveValue) {
        // A hidden line keeps what is typed, but its text never becomes the
        // stored default: the settings file would keep the secret in the clear.
        const QString current = text();
        // Any echo number but 0 counts as hidden, including numbers outside the four modes.
        const bool hidden = echoNumber != 0;
        // Looked up before the declare below, so it tells whether the settings already held a
        // saved text.
        const bool stored = list.indexOfKey(QStringLiteral("text")) >= 0;
        // For a hidden line the default is empty, so a secret typed now never becomes the stored
        // value.
        const QString kept =
            list.declare(QStringLiteral("text"), hidden ? QString() : current, Setting::String, QString()).toString();
        // Example: echo 2 with no saved text keeps what is on screen, and echo 2 with a saved text
        // shows that saved text. With echo 0, the saved text wins, and on a first run the current
        // text is used.
        setText(hidden && !stored ? current : kept);
    } else {
        setText(startText);
    }

    // Colour settings are exchanged last, after the text is in place.
    design.exchangeColorSettings(list);
    return list;
}

// The hover text is built by hoverText from the current line text.
QString WControl::getSomeText() { return hoverText(text()); }

// Any number is kept for the output rule; the line shows no echo for one
// outside the four modes.
void WControl::applyEcho(int number)
{
    // The raw number is stored so that sendText can test it. For example, 7 is kept as 7, so the
    // line shows no echo and sends nothing.
    echoNumber = number;
    // Numbers outside Normal..PasswordEchoOnEdit fall back to NoEcho rather than being cast to an
    // invalid mode.
    setEchoMode(number >= Normal && number <= PasswordEchoOnEdit ? EchoMode(number) : NoEcho);
}

// The single gate for output: both outText and the _outText input come through here.
void WControl::sendText()
{
    // Only echo number 0 sends; a hidden text can only be read through requestForText.
    if (echoNumber == 0)
        emit outText(pinName(), text());
}

// Runs on editingFinished, from focusOutEvent, or as a slot. Saving happens before sending, so a
// stored value never lags the sent one.
void WControl::outText()
{
    // Tells focusOutEvent that the base handler has already finished editing, so the text is not
    // sent twice.
    finishSeen = true;
    // A hidden text is a secret: it is never written to the settings file.
    if (saveValue && echoNumber == 0)
        emit changeVariant(QStringLiteral("text"), text(), false, true);
    // With Enter sending off, the text is still saved above but leaves the block only through the
    // _outText input.
    if (enterSends)
        sendText();
}

// Every focus-out ends editing, whether or not the text changed.
void WControl::focusOutEvent(QFocusEvent *event)
{
    // Cleared before the base handler, which may emit editingFinished and so run outText, setting
    // it back to true.
    finishSeen = false;
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Losing focus to a popup, or to window activation while the window stays active, does not end
    // editing. For example, opening the context menu keeps the edit going.
    const bool ends = (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) || !isActiveWindow();
    // A text the mask rejects is neither saved nor sent on focus loss.
    if (!finishSeen && ends && hasAcceptableInput())
        outText();
}

void WControl::requestForText(uint instance)
{
    // Answers only requests for which addressed() holds for the given instance.
    if (addressed(instance))
        emit answeredNewText(text());
}

// The pin name is ignored by this and the next two inputs; the value is converted as text, text,
// and integer.
void WControl::_setText(QString, QVariant value) { setText(value.toString()); }
void WControl::_setMask(QString, QVariant value) { setInputMask(value.toString()); }
// The echo number goes through applyEcho, so an out-of-range value also silences the output.
void WControl::_setEcho(QString, QVariant value) { applyEcho(value.toInt()); }

// A false value does nothing; any value that converts to true sends the text through the echo
// gate.
void WControl::_outText(QString, QVariant value)
{
    if (value.toBool())
        sendText();
}
