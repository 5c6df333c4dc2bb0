/*
 * Builds the mini-console block: a read-only text view whose line limit, wrapping, tab width and
 * HTML handling come from its settings. Text arrives through addText and is removed by clearAll.
 * lastText keeps the most recent text so getSomeText can return it.
 */
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Добавить текст", "addText"),
    WCONTROL_INPUT("Очистить всё", "clearAll"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Мини-консоль", "panelconsole", rows);

void WControl::initBlock()
{
    resize(100, 80);
    setReadOnly(true);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list, false);
    // QPlainTextEdit drops the oldest lines beyond this count; the default is 50 and the allowed
    // range 10 to 500.
    setMaximumBlockCount(list.declare(QStringLiteral("linesnumber"), 50, Setting::Int, wtr(".Количество строк"),
                                      limits(10, 500), 10)
                             .toInt());
    // With wrapping on, long lines break at the widget's width; otherwise they scroll sideways.
    setLineWrapMode(
        list.declare(QStringLiteral("wraplines"), true, Setting::Bool, wtr(".Перенос строк по ширине")).toBool()
            ? WidgetWidth
            : NoWrap);
    setWordWrapMode(
        list.declare(QStringLiteral("wrapwords"), false, Setting::Bool, wtr(".Выравнивание по ширине")).toBool()
            ? QTextOption::WordWrap
            : QTextOption::NoWrap);
    setTabStopDistance(list.declare(QStringLiteral("tabstopwidth"), 8, Setting::Int, wtr(".Ширина шага табуляции"),
                                    limits(2, 16), 1)
                           .toInt());
    // Read here and tested in addText, so a change applies only to text added afterwards.
    acceptHtml =
        list.declare(QStringLiteral("acceptHTML"), true, Setting::Bool, wtr(".Интерпретировать HTML тэги")).toBool();
    design.exchangeColorSettings(list);
    update();
    return list;
}

// The console's text sets no hover mark.
QString WControl::getSomeText() { return lastText; }

void WControl::addText(QString, QVariant value)
{
    // Kept before appending so getSomeText returns the same text whichever way it is shown.
    lastText = value.toString();
    // Each append adds a new paragraph, and each one counts against the line limit set above.
    if (acceptHtml)
        appendHtml(lastText);
    else
        appendPlainText(lastText);
}

void WControl::clearAll(QString, QVariant)
{
    // Both the view and lastText are emptied, so getSomeText returns an empty string afterwards.
    clear();
    lastText.clear();
}
