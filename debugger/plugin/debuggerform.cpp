/*
 * Builds the debugger's main window form in code. setupUi creates each action as a child of the
 * window, builds the menus, tool bar and status bar, and places the actions in them. It then calls
 * retranslateUi, which sets every visible text, tooltip and shortcut. Two helpers keep the work
 * short: makeAction names an action and may attach an icon from the resource prefix, and describe
 * applies translated text, an optional tip and an optional key sequence. Many actions ending in _2
 * are tool-bar counterparts of menu actions, and MainWindow connects both to the same slot.
 * setupUi has to run before retranslateUi, because retranslateUi dereferences every pointer that
 * setupUi fills.
 */
#include "debuggerform.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>

namespace {

// Looks the text up in the "MainWindow" translation context, so every string in this form shares
// one context. When no translator matches, the source text comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The window is the QObject parent, so the window owns and deletes the action. The object name
// lets findChild locate it.
QAction* makeAction(QMainWindow* w, const char* name, const char* icon = nullptr)
{
    auto* a = new QAction(w);
    a->setObjectName(QString::fromLatin1(name));
    // Without an icon name the action stays icon-less, which is how the menu actions are built.
    // Otherwise the file name is appended to the ":/new/prefix1/icons/" resource prefix.
    if (icon)
        a->setIcon(QIcon(QStringLiteral(":/new/prefix1/icons/") + QString::fromLatin1(icon)));
    return a;
}

// A null tip or null keys leave the action's current tooltip or shortcut untouched. Only the text
// and the tip pass through tr; the key string is parsed as it stands.
void describe(QAction* a, const char* text, const char* tip = nullptr, const char* keys = nullptr)
{
    a->setText(tr(text));
    if (tip)
        a->setToolTip(tr(tip));
    if (keys)
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
}

} // namespace

// Names the window only when it has no name yet, so a name the caller already set is kept.
void Ui_MainWindow::setupUi(QMainWindow* w)
{
    if (w->objectName().isEmpty())
        w->setObjectName("MainWindow");
    w->resize(1124, 719);
    w->setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/icons/S.png")));
    w->setAutoFillBackground(false);
    action_create = makeAction(w, "action_create");
    action_open = makeAction(w, "action_open");
    action_recently = makeAction(w, "action_recently");
    // The recent-programs entry starts disabled.
    action_recently->setEnabled(false);
    action_save = makeAction(w, "action_save");
    action_saveAs = makeAction(w, "action_saveAs");
    action_reload_menu = makeAction(w, "action_reload_menu");
    action_17 = makeAction(w, "action_17");
    action_18 = makeAction(w, "action_18");
    action_settings = makeAction(w, "action_settings");
    action_exit = makeAction(w, "action_exit");
    action_4 = makeAction(w, "action_4");
    action_5 = makeAction(w, "action_5");
    action_7 = makeAction(w, "action_7");
    action_8 = makeAction(w, "action_8");
    action_13 = makeAction(w, "action_13");
    action_14 = makeAction(w, "action_14");
    action_15 = makeAction(w, "action_15");
    action_colors = makeAction(w, "action_colors");
    action_textZoomIn = makeAction(w, "action_textZoomIn");
    action_textZoomOut = makeAction(w, "action_textZoomOut");
    action_1_1 = makeAction(w, "action_1_1");
    action_start_debug = makeAction(w, "action_start_debug");
    action_start = makeAction(w, "action_start");
    action_step_into = makeAction(w, "action_step_into");
    action_step_over = makeAction(w, "action_step_over");
    action_step_out = makeAction(w, "action_step_out");
    action_stop = makeAction(w, "action_stop");
    action_set_breakpoint = makeAction(w, "action_set_breakpoint");
    action_cursorLeft = makeAction(w, "action_cursorLeft");
    action_cursorRight = makeAction(w, "action_cursorRight");
    action_cursorHome = makeAction(w, "action_cursorHome");
    action_cursorEnd = makeAction(w, "action_cursorEnd");
    action_addPar = makeAction(w, "action_addPar");
    action_addOperation = makeAction(w, "action_addOperation");
    action_delete = makeAction(w, "action_delete");
    action_hideunhide = makeAction(w, "action_hideunhide");
    action_help = makeAction(w, "action_help");
    action_create_2 = makeAction(w, "action_create_2", "New24.png");
    action_open_2 = makeAction(w, "action_open_2", "Open24.png");
    action_save_2 = makeAction(w, "action_save_2", "Save24.png");
    // The save and save-as tool buttons start disabled, unlike their menu counterparts.
    action_save_2->setEnabled(false);
    action_save_as_2 = makeAction(w, "action_save_as_2", "Save-as24.png");
    action_save_as_2->setEnabled(false);
    action_reload = makeAction(w, "action_reload", "Refresh_list.png");
    action_copy_2 = makeAction(w, "action_copy_2", "Copy24.png");
    action_cut_2 = makeAction(w, "action_cut_2", "Cut24.png");
    action_paste_2 = makeAction(w, "action_paste_2", "Paste24.png");
    action_delete_2 = makeAction(w, "action_delete_2", "Delete24.png");
    action_TextZoomIn_2 = makeAction(w, "action_TextZoomIn_2", "Plus24.png");
    action_TextZoomOut_2 = makeAction(w, "action_TextZoomOut_2", "Minus24.png");
    action_1_1_2 = makeAction(w, "action_1_1_2", "reset.png");
    action_1_1_2->setIconVisibleInMenu(true);
    action_start_debug_2 = makeAction(w, "action_start_debug_2", "001_59.png");
    action_start_2 = makeAction(w, "action_start_2", "001_58.png");
    action_step_over_2 = makeAction(w, "action_step_over_2", "001_51.png");
    action_step_into_2 = makeAction(w, "action_step_into_2", "001_21.png");
    action_step_out_2 = makeAction(w, "action_step_out_2", "001_24.png");
    action_stop_2 = makeAction(w, "action_stop_2", "001_02.png");
    action_settings_2 = makeAction(w, "action_settings_2", "Properties24.png");
    // placed in no menu: the window carries it so that its key works
    w->addAction(action_set_breakpoint);

    // Placeholder central widget. The MainWindow constructor later installs its own Center, and
    // QMainWindow::setCentralWidget deletes the widget it replaces.
    centralWidget = new QWidget(w);
    centralWidget->setObjectName("centralWidget");
    w->setCentralWidget(centralWidget);
    menuBar = new QMenuBar(w);
    menuBar->setObjectName("menuBar");
    menuBar->setStyleSheet(QString());
    // Creating a QMenu with a parent does not show it anywhere; it appears only when its
    // menuAction is added below. The parent is the menu bar for top-level menus and another menu
    // for the submenus menu_6, menu_3 and menu_text.
    auto menu = [&](QWidget* parent, const char* name) {
        auto* m = new QMenu(parent);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    menu_file = menu(menuBar, "menu_file");
    menu_6 = menu(menu_file, "menu_6");
    menu_edit = menu(menuBar, "menu_edit");
    menu_3 = menu(menu_edit, "menu_3");
    menu_view = menu(menuBar, "menu_view");
    menu_text = menu(menu_view, "menu_text");
    menu_debug = menu(menuBar, "menu_debug");
    menu_instruments = menu(menuBar, "menu_instruments");
    menu_help = menu(menuBar, "menu_help");
    w->setMenuBar(menuBar);
    mainToolBar = new QToolBar(w);
    mainToolBar->setObjectName("mainToolBar");
    mainToolBar->setEnabled(true);
    w->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = new QStatusBar(w);
    statusBar->setObjectName("statusBar");
    w->setStatusBar(statusBar);

    // The order of this list sets the left-to-right order of the menus on the bar.
    for (QMenu* m : {menu_file, menu_edit, menu_view, menu_debug, menu_instruments, menu_help})
        menuBar->addAction(m->menuAction());
    menu_file->addAction(action_create);
    menu_file->addAction(action_open);
    menu_file->addAction(action_recently);
    menu_file->addAction(action_save);
    menu_file->addAction(action_saveAs);
    menu_file->addAction(action_reload_menu);
    // The submenu is inserted through its menuAction, between reload and the separator before
    // exit.
    menu_file->addAction(menu_6->menuAction());
    menu_file->addSeparator();
    menu_file->addAction(action_exit);
    // menu_6 gathers the workspace save and open entries and the editor settings under the file
    // menu.
    menu_6->addActions({action_17, action_18, action_settings});
    menu_edit->addActions({action_4, action_5, menu_3->menuAction(), action_13, action_14, action_15});
    menu_3->addActions({action_7, action_8});
    menu_view->addActions({action_colors, menu_text->menuAction()});
    menu_text->addActions({action_textZoomIn, action_textZoomOut, action_1_1});
    menu_debug->addActions({action_start_debug, action_start, action_step_into, action_step_over, action_step_out,
                            action_stop});
    menu_instruments->addActions({action_cursorLeft, action_cursorRight, action_cursorHome, action_cursorEnd,
                                  action_addPar, action_addOperation, action_delete, action_hideunhide});
    menu_help->addSeparator();
    menu_help->addAction(action_help);
    // The tool bar is split by separators into file, clipboard, zoom, run control and settings
    // groups.
    mainToolBar->addActions({action_create_2, action_open_2, action_save_2, action_save_as_2, action_reload});
    mainToolBar->addSeparator();
    mainToolBar->addActions({action_copy_2, action_cut_2, action_paste_2, action_delete_2});
    mainToolBar->addSeparator();
    mainToolBar->addActions({action_TextZoomIn_2, action_TextZoomOut_2, action_1_1_2});
    mainToolBar->addSeparator();
    mainToolBar->addActions({action_start_debug_2, action_start_2, action_step_over_2, action_step_into_2,
                             action_step_out_2, action_stop_2});
    mainToolBar->addSeparator();
    mainToolBar->addAction(action_settings_2);
    // without its pictures the tool bar names its actions
    if (!QFile::exists(QStringLiteral(":/new/prefix1/icons/Open24.png")))
        mainToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Runs last, so every widget and action exists before its text is applied.
    retranslateUi(w);
}

// Reapplies every title, text, tooltip and shortcut, so it can run again to refresh them. It
// dereferences all the pointers setupUi filled, so calling it first would crash.
void Ui_MainWindow::retranslateUi(QMainWindow* w)
{
    w->setWindowTitle(tr("varnix QEL"));
    mainToolBar->setWindowTitle(tr("Панель инструментов"));
    menu_file->setTitle(tr("Файл"));
    menu_6->setTitle(tr("Настройка"));
    menu_edit->setTitle(tr("Правка"));
    menu_3->setTitle(tr("Найти/заменить"));
    menu_view->setTitle(tr("Вид"));
    menu_text->setTitle(tr("Масштаб"));
    menu_debug->setTitle(tr("Отладчик"));
    menu_instruments->setTitle(tr("Инструменты"));
    menu_help->setTitle(tr("Справка"));
    describe(action_create, "Создать", nullptr, "Ctrl+N");
    describe(action_open, "Открыть...", nullptr, "Ctrl+O");
    describe(action_recently, "Предыдущие программы");
    describe(action_save, "Сохранить", nullptr, "Ctrl+S");
    // A two-stroke sequence whose first stroke is the save key Ctrl+S.
    describe(action_saveAs, "Сохранить как...", nullptr, "Ctrl+S, Ctrl+A");
    describe(action_reload_menu, "Перезагрузить", "Перезагрузить открытую программу", "Ctrl+R");
    describe(action_17, "Сохранить рабочее пространство");
    describe(action_18, "Открыть рабочее пространство");
    describe(action_settings, "Изменить настройки редактора");
    describe(action_exit, "Выход");
    describe(action_4, "Переименовать");
    describe(action_5, "Вставить");
    describe(action_7, "Найти...");
    describe(action_8, "Заменить...");
    describe(action_13, "Отменить действие");
    describe(action_14, "Повторить действие");
    describe(action_15, "История изменений");
    describe(action_colors, "Настроить цвета...");
    describe(action_textZoomIn, "Увеличить", nullptr, "Ctrl+=");
    describe(action_textZoomOut, "Уменьшить", nullptr, "Ctrl+-");
    describe(action_1_1, "Вернуть 1:1", nullptr, "Ctrl+1");
    describe(action_start_debug, "Выполнение", nullptr, "F5");
    describe(action_start, "Трассировка", nullptr, "Ctrl+F5");
    describe(action_step_into, "Шаг", nullptr, "F7");
    describe(action_step_over, "Шаг в блоке", nullptr, "F6");
    describe(action_step_out, "Выйти из блока", nullptr, "Ctrl+F6");
    describe(action_stop, "Завершить", nullptr, "F8");
    describe(action_set_breakpoint, "Установить точку останова", nullptr, "F9");
    // Ctrl+comma and Ctrl+period move the cursor left and right through the program.
    describe(action_cursorLeft, "курсор влево", "Переместить курсор влево", "Ctrl+,");
    describe(action_cursorRight, "курсор вправо", "переместить курсор вправо или добавить параметр", "Ctrl+.");
    describe(action_cursorHome, "в начало документа", "переместить курсор в начало документа", "Home");
    describe(action_cursorEnd, "в конец документа", "переместить курсор в конец документа", "End");
    describe(action_addPar, "добавить параметр", "добавить параметр после текущей позиции");
    describe(action_addOperation, "добавить операцию", "добавить операцию перед текущей");
    // The string "Del" parses to the Delete key.
    describe(action_delete, "удалить", "удалить текущий параметр или операцию", "Del");
    describe(action_hideunhide, "блок свернуть/развернуть", nullptr, "Ctrl++, Ctrl+=");
    describe(action_help, "Оглавление", nullptr, "F1");
    // From here on the tool-bar actions get text and tips but no keys; their menu counterparts
    // carry the shortcuts.
    describe(action_create_2, "Новая программа", "Создать новую пустую программу без имени");
    describe(action_open_2, "Открыть", "Загрузить программу из файла");
    describe(action_save_2, "Сохранить", "Записать программу на носитель");
    describe(action_save_as_2, "Сохранить как...", "Сохранить под новым именем");
    // one key per action: Ctrl+R belongs to the menu's reload, which does the same
    describe(action_reload, "Перезагрузить", "Перезагрузить открытую программу\nбез перекомпиляции");
    describe(action_copy_2, "Копировать", "Скопировать (запомнить) параметр, операцию или группу операций");
    describe(action_cut_2, "Вырезать", "Скопировать и удалить параметр, операцию, группу операций");
    describe(action_paste_2, "Вставить", "Вставить скопированный ранее параметр, операцию или группу операций");
    describe(action_delete_2, "Удалить", "Удалить текущий параметр, операцию или группу операций");
    describe(action_TextZoomIn_2, "Увеличить масштаб", "Увеличить масштаб на 10%");
    describe(action_TextZoomOut_2, "Уменьшить масштаб", "Уменьшить масштаб на 10%");
    describe(action_1_1_2, "Нормальный", "Отменить масштабирование");
    describe(action_start_debug_2, "Выполнить", "Выполнить программу");
    describe(action_start_2, "Трассировка", "Выполнить с пошаговой трассировкой");
    // Without a tip, Qt uses the action's text as its tooltip.
    describe(action_step_over_2, "Шаг в блоке");
    describe(action_step_into_2, "Шаг", "Выполнить один шаг");
    describe(action_step_out_2, "Из блока", "Выполнить до конца блока и остановиться");
    describe(action_stop_2, "Стоп", "Завершить программу");
    describe(action_settings_2, "Настройки редактора", "Изменить настройки редактора");
}
