/*
 * Connects the source editor to the host as a plug-in. A table of rows lists the signals (code
 * "2") and slots (code "1") that the editor window offers, and the descriptor adds the run and
 * stop entry points. The constructor creates the window and puts it in the descriptor as both
 * object and window. exchangeSettings declares each editor setting with its default and, for
 * numbers, a range. It pushes the resulting values into the window and its search dialog, then
 * returns the list it declared into.
 */
#include "textedit.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include "editwindow.h"
#include "editwindow_form.h"
#include "searchreplace.h"

namespace {

// Rows of the window (the descriptor's object); see the engine's and the host's rows of the same keys.
SOCKETINFO rows[] = {
    {nullptr, "RyTablesStartRequest2Arrays", "2tablesRequest()", 1, 1, 0},
    {nullptr, nullptr, "1tablesAnswer( ARRAY*, ARRAY* )", 0, 0, 0},
    {nullptr, "operToolTipQString", "2operToolTipRequest(QString)", 1, 1, 0},
    {nullptr, nullptr, "1operToolTipAnswer(QString)", 0, 0, 0},
    {nullptr, "_LocalMenuRunSignalQString", "2tryToCompile( QString )", 0, 0, 0},
    {nullptr, "saveFileIfChanged", "1saveFileIfChanged(QString)", 0, 0, 0},
    {nullptr, "RyComplieErrorMsgQString", "1parseMessage(QString)", 0, 0, 0},
    {nullptr, "newSettingsProgramsDirQStringQString", "1newSettingsProgramsDir(QString,QString)", 0, 0, 0},
    {nullptr, "_LocalMenuEditSignalQString", "1addProgListAndEdit(QString)", 0, 0, 0},
    {nullptr, "compilerErrorFoundBool", "2compilerErrorFound(bool)", 1, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
};

// The row count comes from the array's size, so adding or removing a row needs no other change.
const SEGINTERFACES moduleDescriptor = {
    "Редактор исходных текстов Ry", "rysrceditor", nullptr, "Системные", nullptr, rows,
    uint32_t(sizeof(rows) / sizeof(rows[0])), 0, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
    "1run()", "1stop()", nullptr, nullptr, "Редактор исходных текстов, с подсветкой синтаксиса", nullptr};

// A free function rather than QObject::tr, so these strings are translated under the "TextEdit"
// context.
QString tr(const char *text) { return QCoreApplication::translate("TextEdit", text); }

// Tooltip for the AutoSaveOnExec setting; it is passed through tr when declared.
const char *const autoSaveTip =
    "Если установлено, то при запуске выполнения или отладки\nиз меню программы на схеме, будет производиться "
    "автоматическое\nсохранение исходного текста, если он изменен. Тогда будет\nавтоматически производиться "
    "компиляция перед запуском. Если не\nустановлено, то для сохранения исходного текста надо будет "
    "нажимать\nкнопку для сохранения в редакторе.";

void fillCombo(QComboBox *combo, const QStringList &entries)
{
    combo->clear();
    // Keeps only as many entries as the combo may hold. For example, with maxCount 10 and 15
    // stored entries, the first 10 remain; a shorter list is inserted whole.
    combo->insertItems(0, entries.mid(0, combo->maxCount()));
}

} // namespace

TextEdit::TextEdit() : PluginInterface(moduleDescriptor)
{
    window = new EditWindow(this);
    // The window, not this plug-in object, carries the rows' signals and slots.
    descriptor.object = window;
    descriptor.window = window;
}

TextEdit::~TextEdit() = default;

SettingsList TextEdit::exchangeSettings(SettingsList list, QString *, QString *)
{
    EditWindow *w = window;
    // Each declare gives back a QVariant, which is converted to the type of the field it fills.
    w->autoComplete = list.declare(QStringLiteral("AutoComplete"), true, Setting::Bool,
                                   tr(".Автоматическое дополнение ключевых слов"))
                          .toBool();
    w->autoSaveOnExec = list.declare(QStringLiteral("AutoSaveOnExec"), true, Setting::Bool,
                                     tr(".Автоматическое сохранение при выполнении и отладке"), 0, 0,
                                     tr(autoSaveTip))
                            .toBool();
    w->programsDir = list.declare(QStringLiteral("programsDir"), QStringLiteral("."), Setting::String, QString())
                         .toString();
    // The console's line limit comes from this setting; its tip gives the allowed range as 50 to
    // 500, with 100 as the default.
    w->ui->consoleEdit->setMaximumBlockCount(
        list.declare(QStringLiteral("maxLines"), 100, Setting::Int, tr(".Количество строк в сообщениях об ошибках"),
                     QVariantList{50, 500}, 10, tr("Сохраняются от 50 до 500 строк (по-умолчанию 100)."))
            .toInt());
    w->maxPosHistoryLength =
        list.declare(QStringLiteral("maxPosHistoryLength"), 50, Setting::Int,
                     tr(".Количество запоминаемых позиций курсора"), QVariantList{20, 200}, 10,
                     tr("Число в диапазоне от 20 до 200 (по-умолчанию 50)"))
            .toInt();
    SearchReplace *search = w->searchDialog;
    search->inprogram->setChecked(list.declare(QStringLiteral("inprogram"), true, Setting::Bool, QString()).toBool());
    search->entireproject->setChecked(
        list.declare(QStringLiteral("entireproject"), false, Setting::Bool, QString()).toBool());
    search->ignorecase->setChecked(list.declare(QStringLiteral("ignorecase"), false, Setting::Bool, QString()).toBool());
    search->wholeword->setChecked(list.declare(QStringLiteral("wholeword"), false, Setting::Bool, QString()).toBool());
    search->searchFor->clear();
    fillCombo(search->searchFor,
              list.declare(QStringLiteral("searchFor"), QStringList(), QMetaType::QStringList, QString()).toStringList());
    search->replaceTo->clear();
    fillCombo(search->replaceTo,
              list.declare(QStringLiteral("replaceTo"), QStringList(), QMetaType::QStringList, QString()).toStringList());
    w->openedList =
        list.declare(QStringLiteral("openedlist"), QStringList(), QMetaType::QStringList, QString()).toStringList();
    w->openedTab = list.declare(QStringLiteral("openedtab"), QString(), Setting::String, QString()).toString();
    // The default is the window's present state, saved with version 0. With nothing stored,
    // restoreState therefore reapplies the current layout, and the same version number is used on
    // both sides.
    w->restoreState(
        list.declare(QStringLiteral("MainWinState"), w->saveState(0), Setting::ByteArray, QString()).toByteArray(), 0);
    // This only ever shows the window: a stored false leaves its visibility as it is. The default
    // is the current visibility.
    if (list.declare(QStringLiteral("MainWinOpen"), w->isVisible(), Setting::Bool, QString()).toBool())
        w->setVisible(true);
    return list;
}
