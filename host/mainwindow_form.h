/*
 * A plain holder of raw widget pointers with no constructor, so no pointer has a set value until
 * setupUi has run for a window. Only the widget pointers and the single setupUi call are declared
 * here.
 */
#pragma once
// The host window's form: two rows of controls above the group tabs and the
// splitter holding the collection view and the scheme view.

#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

class Ui_MainWindow {
public:
    QWidget *verticalLayoutWidget;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_2;
    QComboBox *schemesCombo;
    QPushButton *testLoad;
    QPushButton *deleteScheme;
    QLabel *label_3;
    QComboBox *gridStepComboBox;
    QPushButton *undo;
    QPushButton *redo;
    QPushButton *openPlugManager;
    QHBoxLayout *horizontalLayout_3;
    QLabel *label;
    QLineEdit *openedScheme;
    // Shows the number of busy blocks as its text and is checked while any block is busy. Its
    // toggled handler switches the scheme on or off.
    QPushButton *schemeRunHold;
    QPushButton *clearScheme;
    QPushButton *saveScheme;
    QPushButton *saveSchemeAs;
    QPushButton *zoomIn;
    QPushButton *zoomOut;
    QPushButton *zoom11;
    QPushButton *centerScene;
    QPushButton *zoomToWin;
    QHBoxLayout *horizontalLayout;
    // A tab is added here for each new block group name when a plug-in loads.
    QTabWidget *groupTabs;
    QWidget *fakeTabWidget;
    QSplitter *splitter;
    QGraphicsView *graphicsView_2;
    QGraphicsView *graphicsView;
    QMenuBar *menuBar;
    QStatusBar *statusBar;

    void setupUi(QMainWindow *window);
};
