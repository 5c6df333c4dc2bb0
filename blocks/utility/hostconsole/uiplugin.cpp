/*
 * Connects the console block to the host and to its window. The host feeds values, program output,
 * run-time errors and raw program bytes into slots that all end in appendText. appendText writes
 * at the pane's cursor in the current colour and breaks long runs. The settings exchange and the
 * two option boxes share the showSender and insertSpace flags: exchange sets the boxes silently,
 * and clicks report changes back through changeVariant. The maximum line count goes straight to
 * the pane.
 */
#include "uiplugin.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCodec>

#include "consoletext.h"
#include "instancenames.h"
#include "programtext.h"
#include "ryerrortexts.h"
#include "uimainform.h"

namespace {

// The leading digit of each signature is dropped before a method lookup; the tests expect 1 for
// slots and 2 for the editSetting signal.
SOCKETINFO rows[] = {
    {nullptr, "RelayEditorMessageQString", "1sigRelayMessage( QString )", 0, 0, 0},
    {nullptr, "RyRuntimeErrorMsgUInt", "1sigErrorMessageCode(QString,unsigned int,char**)", 0, 0, 0},
    {"Данные", "QString,QVariant", "1universalInput(QString,QVariant)", 0, 0, 0},
    {nullptr, "putsConsoleOutputQByteArray", "1msgToText(QByteArray)", 0, 0, 0},
    {nullptr, "clearConsoleOutputVoid", "1clearwindow()", 0, 0, 0},
    {nullptr, "setcolorConsoleOutputInt", "1setcolor(int)", 0, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
};

// The row count of 7 must match the size of the rows table.
const SEGINTERFACES moduleDescriptor = {
    "Консоль", "hostconsole", ":/uiplugin1.0/console.png", "Системные", nullptr, rows, 7, 0, 1, nullptr,
    WindowOnlyOnScheme, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Консоль с поддержкой цветного текста", nullptr};

} // namespace

UIPlugin::UIPlugin() : PluginInterface(moduleDescriptor), window(new UIMainForm)
{
    // Lets queued connections from engine threads carry the char** error table.
    qRegisterMetaType<char **>("char**");
    descriptor.object = this;
    // The host reaches the window through the descriptor, and the window is created without a
    // parent.
    descriptor.window = window;
    connect(this, &UIPlugin::clearText, window->pane(), &QPlainTextEdit::clear);
    connect(window->settingsButton(), &QPushButton::clicked, this, &UIPlugin::tosettings);
    connect(window->showSenderBox(), &QCheckBox::stateChanged, this, &UIPlugin::setshowsender);
    connect(window->insertSpaceBox(), &QCheckBox::stateChanged, this, &UIPlugin::setinsertspace);
}

// The window has no parent, so the plugin deletes it.
UIPlugin::~UIPlugin() { delete window; }

SettingsList UIPlugin::exchangeSettings(SettingsList list, QString *, QString *)
{
    // The line count is declared with the range 50 to 500 and a default of 100.
    const int maxLines = list.declare(QStringLiteral("maxLines"), 100, Setting::Int, tr("Количество строк в консоли"),
                                      QVariantList{50, 500}, 10,
                                      tr("Консоль сохраняет от 50 до 500 строк (по-умолчанию 100),\n"
                                         "их количество\n влияет на скорость добавления новых."))
                             .toInt();
    showSender = list.declare(QStringLiteral("showsender"), false, Setting::Bool, tr(".Показывать отправителя"), 0, 0,
                              tr("Если установлено, то после получаемого значения сигнала\n"
                                 "в скобках будет выводиться имя.номер его отправителя."))
                     .toBool();
    insertSpace = list.declare(QStringLiteral("insertspace"), false, Setting::Bool, tr(".Вставлять пробел"), 0, 0,
                               tr("Если установлено, то после вывода каждого полученного данного\n"
                                  ".будет вставляться пробле, иначе данные будут выводиться подряд."))
                      .toBool();
    // The boxes show the stored values; setting them is no change to report back.
    {
        const QSignalBlocker a(window->showSenderBox());
        const QSignalBlocker b(window->insertSpaceBox());
        window->showSenderBox()->setChecked(showSender);
        window->insertSpaceBox()->setChecked(insertSpace);
    }
    // Once the count is exceeded, the pane drops its oldest lines.
    window->pane()->setMaximumBlockCount(maxLines);
    return list;
}

// Every text reaches the pane through here, so the run limit and the current colour apply to all
// of it.
void UIPlugin::appendText(const QString &text)
{
    QPlainTextEdit *pane = window->pane();
    QTextCursor cursor = pane->textCursor();
    // A block's length counts its separator, so minus 1 gives the column the text continues from.
    cursor.insertText(breakLongRuns(text, cursor.block().length() - 1), textFormat);
    // Later text goes after the end, even when this insert was made where the user clicked.
    pane->moveCursor(QTextCursor::End);
}

QString UIPlugin::valueText(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? tr("ИСТИНА") : tr("ЛОЖЬ");
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::UInt:
        return QString::number(value.toUInt());
    case QMetaType::Double:
        // The 'g' format switches large numbers to exponent form, so 1000000.0 shows as 1e+06.
        return QStringLiteral("%1").arg(value.toDouble(), 0, 'g');
    case QMetaType::QString:
        return value.toString();
    default:
        // The line breaks keep the message apart from values on either side.
        return tr("\nПолучено данное неизвестного типа\n");
    }
}

void UIPlugin::universalInput(QString sender, QVariant value)
{
    if (showSender) {
        // appendHtml starts a new paragraph, so each value begins on its own line after its
        // escaped, italic sender name.
        window->pane()->appendHtml(QStringLiteral(" <i>") + sender.toHtmlEscaped() + QStringLiteral(":</i>"));
        // Puts the cursor after the sender, so the value follows it.
        window->pane()->moveCursor(QTextCursor::End);
    }
    appendText(valueText(value));
    // The space is appended separately, so it gets the current colour too.
    if (insertSpace)
        appendText(QStringLiteral(" "));
}

void UIPlugin::sigRelayMessage(QString text) { appendText(text); }

void UIPlugin::sigErrorMessageCode(QString message, uint code, char **texts)
{
    // The text for the code comes from ry_error_text with the given table; it is translated and
    // ends the line.
    appendText(message + tr(ryru::ry_error_text(texts, code)) + QLatin1Char('\n'));
}

// Program bytes are decoded with the codec texts leave every program with,
// never guessed from the bytes: "Её" in windows-1251 is also valid UTF-8.
void UIPlugin::msgToText(QByteArray bytes) { appendText(programTextCodec(codecName)->toUnicode(bytes)); }

void UIPlugin::setcolor(int rgb)
{
    // QColor built from QRgb drops the alpha byte, so 0xFFFF0000 and 0xFF0000 both give red.
    textFormat.setForeground(QBrush(QColor(QRgb(rgb))));
    // The same format is also made current for the pane.
    window->pane()->setCurrentCharFormat(textFormat);
}

// The clearText signal is connected to the pane's clear in the constructor.
void UIPlugin::clearwindow() { emit clearText(); }

void UIPlugin::itemDoubleClicked()
{
    // Raising a minimised window leaves it minimised: the user would see nothing.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // The minimised flag is cleared first, while any maximised flag is kept.
    window->raise();
    window->activateWindow();
}

// Asks the host to open this instance's settings, with no particular setting named.
void UIPlugin::tosettings() { emit editSetting(instanceObjectName(&descriptor), QString()); }

void UIPlugin::setshowsender(int state)
{
    // Any state other than unchecked counts as on.
    showSender = state != 0;
    emit changeVariant(QStringLiteral("showsender"), showSender, false, true);
}

void UIPlugin::setinsertspace(int state)
{
    // Reported with the same flags as showsender, so the host stores the new value.
    insertSpace = state != 0;
    emit changeVariant(QStringLiteral("insertspace"), insertSpace, false, true);
}
