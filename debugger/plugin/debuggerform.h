// The debugger window's form: menus, tool bar and every action, built in code.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

// Holds only raw pointers. Every object is a QObject child of the window passed to setupUi, so the
// window deletes them and this struct never does.
class Ui_MainWindow {
public:
    QWidget* centralWidget = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* mainToolBar = nullptr;
    QStatusBar* statusBar = nullptr;
    // menu_6, menu_3 and menu_text are submenus of the file, edit and view menus.
    QMenu *menu_file = nullptr, *menu_edit = nullptr, *menu_view = nullptr, *menu_debug = nullptr,
          *menu_instruments = nullptr, *menu_help = nullptr, *menu_6 = nullptr, *menu_3 = nullptr,
          *menu_text = nullptr;
    // The actions have no initializers, so their values are indeterminate until setupUi assigns
    // them. Reading any of them earlier is undefined.
    QAction *action_create, *action_open, *action_recently, *action_save, *action_saveAs, *action_reload_menu,
        *action_17, *action_18, *action_settings, *action_exit, *action_4, *action_5, *action_7, *action_8,
        *action_13, *action_14, *action_15, *action_colors, *action_textZoomIn, *action_textZoomOut, *action_1_1,
        *action_start_debug, *action_start, *action_step_into, *action_step_over, *action_step_out, *action_stop,
        *action_set_breakpoint, *action_cursorLeft, *action_cursorRight, *action_cursorHome, *action_cursorEnd,
        *action_addPar, *action_addOperation, *action_delete, *action_hideunhide, *action_help, *action_create_2,
        *action_open_2, *action_save_2, *action_save_as_2, *action_reload, *action_copy_2, *action_cut_2,
        *action_paste_2, *action_delete_2, *action_TextZoomIn_2, *action_TextZoomOut_2, *action_1_1_2,
        *action_start_debug_2, *action_start_2, *action_step_over_2, *action_step_into_2, *action_step_out_2,
        *action_stop_2, *action_settings_2;

    // Call once per window, before retranslateUi.
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};
