/*
 * Declares the widget pointers that the editor window's code reaches through ui. They cover a
 * selector with a programs page and a projects page, each with its own button row and list. They
 * also cover the current-project box with its buttons and list, the tool row, the program tabs and
 * the message console. Nothing in this declaration gives the pointers values, so none may be read
 * before they are set.
 */
#pragma once
// The editor window's form: the program and project lists on the left, the
// tool row, the program tabs and the message console on the right.

#include <QAction>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

class Ui_EditWindow {
public:
    QAction *action_debug;
    QAction *action_settings;
    QWidget *centralwidget;
    QWidget *horizontalLayoutWidget;
    QHBoxLayout *horizontalLayout;
    QVBoxLayout *verticalLayout_9;
    QTabWidget *selectorTabs;
    QWidget *programsTab;
    QVBoxLayout *verticalLayout;
    QVBoxLayout *verticalLayout_10;
    QHBoxLayout *horizontalLayout_6;
    QPushButton *newProgButton;
    QPushButton *editButton;
    QPushButton *renameButton;
    QPushButton *addprjButton;
    QPushButton *delProgButton;
    // Holds the names of the .ry files in the current directory, without the extension;
    // fillProgramLists rebuilds it.
    QListWidget *programsList;
    QWidget *projectsTab;
    QVBoxLayout *verticalLayout_3;
    QVBoxLayout *verticalLayout_11;
    QHBoxLayout *horizontalLayout_7;
    QPushButton *newprjButton;
    QPushButton *editAllPrjButton;
    QPushButton *renamePrjButton;
    QPushButton *debugProjButton;
    QPushButton *delprjButton;
    // Holds the .ryp project files in the same way as programsList.
    QListWidget *projectsList;
    // Its title is the shown project's name, from which the code builds the project file name for
    // saving and compiling.
    QGroupBox *currProjBox;
    QGridLayout *gridLayout;
    QVBoxLayout *verticalLayout_2;
    QHBoxLayout *horizontalLayout_2;
    QPushButton *newProgPrjButton;
    QPushButton *editProgPrjButton;
    QPushButton *downInPrjButton;
    QPushButton *upInPrjButton;
    QPushButton *removeProgPrjButton;
    // Programs of the shown project in file order; every change to the entries or their order is
    // written back to the project file.
    QListWidget *currentProjectList;
    QVBoxLayout *verticalLayout_5;
    QHBoxLayout *horizontalLayout_5;
    QPushButton *saveProgramButton;
    QPushButton *saveAsProgramButton;
    QPushButton *undoButton;
    QPushButton *redoButton;
    QPushButton *seacrhButton;
    QPushButton *compileProgramButton;
    QPushButton *settingsButton;
    // Each tab's text is a program name, matched against the current project's entries when a
    // project is saved.
    QTabWidget *tabWidget;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *pushButton;
    QPlainTextEdit *consoleEdit;
    QMenuBar *menubar;
    QMenu *menu;
    QStatusBar *statusbar;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};
