/*
 * Builds the main window's widgets by hand, in the shape of a generated form class. The first row
 * chooses, opens and deletes schemes and holds the grid, undo, redo and plug-in manager controls.
 * A second row shows the open scheme with run, save and zoom buttons. Below them sit a side tab
 * bar and a splitter with two graphics views. Three local helpers give buttons, labels and views a
 * common look. Every widget gets an object name because the final connectSlotsByName call links
 * MainWindow's slots through those names.
 */
#include "mainwindow_form.h"

#include <QCoreApplication>
#include <QIcon>

namespace {
// This local tr translates in the "MainWindow" context, so these texts share their translations
// with the window class's own tr calls.
QString tr(const char *text) { return QCoreApplication::translate("MainWindow", text); }

// Every tool button gets a 32x24 icon and a translated tooltip. A null shortcut leaves the button
// without one, while a given shortcut also passes through tr so it can be translated.
QPushButton *toolButton(QWidget *parent, const char *name, const char *icon, const char *tip,
                        const char *shortcut)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(32, 24));
    b->setToolTip(tr(tip));
    if (shortcut)
        b->setShortcut(QKeySequence(tr(shortcut)));
    return b;
}

// Row captions are 10-point, normal weight and right-aligned, so they sit against the widget that
// follows them.
QLabel *rowLabel(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setText(tr(text));
    QFont f = l->font();
    f.setPointSize(10);
    f.setWeight(QFont::Normal);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Both scene views are at least 250x650 and scroll by dragging with the hand.
QGraphicsView *sceneView(QWidget *parent, const char *name)
{
    auto *v = new QGraphicsView(parent);
    v->setObjectName(QLatin1String(name));
    v->setMinimumSize(250, 650);
    v->setDragMode(QGraphicsView::ScrollHandDrag);
    return v;
}
} // namespace

void Ui_MainWindow::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1299, 787);
    window->setWindowTitle(QStringLiteral("Scheme"));

    verticalLayoutWidget = new QWidget(window);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayout = new QVBoxLayout(verticalLayoutWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_2 = rowLabel(verticalLayoutWidget, "label_2", "Доступные схемы: ");
    schemesCombo = new QComboBox(verticalLayoutWidget);
    schemesCombo->setObjectName(QStringLiteral("schemesCombo"));
    schemesCombo->setMinimumSize(200, 24);
    schemesCombo->setEditable(false);
    schemesCombo->setMaxVisibleItems(20);
    schemesCombo->setInsertPolicy(QComboBox::InsertAlphabetically);
    testLoad = toolButton(verticalLayoutWidget, "testLoad", ":/new/prefix1/open_file-icon.png", "Отркыть схему", "O");
    deleteScheme = toolButton(verticalLayoutWidget, "deleteScheme", ":/new/prefix1/delete2.png", "Удалить схему", "D");
    label_3 = new QLabel(verticalLayoutWidget);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setText(tr("Сетка"));
    gridStepComboBox = new QComboBox(verticalLayoutWidget);
    gridStepComboBox->setObjectName(QStringLiteral("gridStepComboBox"));
    // As wide as its longest text.
    gridStepComboBox->setMaximumHeight(23);
    gridStepComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    undo = toolButton(verticalLayoutWidget, "undo", ":/new/prefix1/undo.png", "Отменить", "Ctrl+Z");
    // Undo and redo start disabled and repeat while held down.
    undo->setEnabled(false);
    undo->setAutoRepeat(true);
    redo = toolButton(verticalLayoutWidget, "redo", ":/new/prefix1/redo.png", "Повторить", "Ctrl+Y");
    redo->setEnabled(false);
    redo->setAutoRepeat(true);
    openPlugManager = toolButton(verticalLayoutWidget, "openPlugManager", ":/new/prefix1/Properties24.png",
                                 "Менеджер плагинов", "P");
    openPlugManager->setCheckable(true);
    // The braced list fixes the left-to-right order of the first row, and the casts give it one
    // element type.
    for (QWidget *w : {static_cast<QWidget *>(label_2), static_cast<QWidget *>(schemesCombo),
                       static_cast<QWidget *>(testLoad), static_cast<QWidget *>(deleteScheme),
                       static_cast<QWidget *>(label_3), static_cast<QWidget *>(gridStepComboBox),
                       static_cast<QWidget *>(undo), static_cast<QWidget *>(redo),
                       static_cast<QWidget *>(openPlugManager)})
        horizontalLayout_2->addWidget(w);
    // The stretch after the widgets keeps them packed to the left.
    horizontalLayout_2->addStretch();
    verticalLayout->addLayout(horizontalLayout_2);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    label = rowLabel(verticalLayoutWidget, "label", "Открытая схема: ");
    openedScheme = new QLineEdit(verticalLayoutWidget);
    openedScheme->setObjectName(QStringLiteral("openedScheme"));
    openedScheme->setReadOnly(true);
    openedScheme->setFrame(false);
    openedScheme->setAcceptDrops(false);
    schemeRunHold = toolButton(verticalLayoutWidget, "schemeRunHold", ":/new/prefix1/run.png", "Запуск/останвка", "Space");
    {
        // The icon has an Off image and an On image, so the checkable button shows run.png when
        // released and hold.png when checked.
        QIcon icon;
        icon.addFile(QStringLiteral(":/new/prefix1/run.png"), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(QStringLiteral(":/new/prefix1/hold.png"), QSize(), QIcon::Normal, QIcon::On);
        schemeRunHold->setIcon(icon);
    }
    schemeRunHold->setText(QStringLiteral("0"));
    schemeRunHold->setCheckable(true);
    clearScheme = toolButton(verticalLayoutWidget, "clearScheme", ":/new/prefix1/new24.png", "Очистить схему", "N");
    saveScheme = toolButton(verticalLayoutWidget, "saveScheme", ":/new/prefix1/save-icon.png", "Сохранить схему", "S");
    saveSchemeAs = toolButton(verticalLayoutWidget, "saveSchemeAs", ":/new/prefix1/saveas-icon.png",
                              "Сохранить схему с именем", "Shift+S");
    zoomIn = toolButton(verticalLayoutWidget, "zoomIn", ":/new/prefix1/Zoom-In.png", "Увеличить масштаб", "+");
    zoomOut = toolButton(verticalLayoutWidget, "zoomOut", ":/new/prefix1/Zoom-Out.png", "Уменьшить масштаб", "-");
    zoom11 = toolButton(verticalLayoutWidget, "zoom11", ":/new/prefix1/Zoom-1-1.png", "Масштаб 1:1", "Backspace");
    centerScene = toolButton(verticalLayoutWidget, "centerScene", ":/new/prefix1/Zoom-center.png", "К центру схемы", nullptr);
    zoomToWin = toolButton(verticalLayoutWidget, "zoomToWin", ":/new/prefix1/Zoom-to-screen.png", "Видеть всю схему", nullptr);
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(openedScheme),
                       static_cast<QWidget *>(schemeRunHold), static_cast<QWidget *>(clearScheme),
                       static_cast<QWidget *>(saveScheme), static_cast<QWidget *>(saveSchemeAs),
                       static_cast<QWidget *>(zoomIn), static_cast<QWidget *>(zoomOut),
                       static_cast<QWidget *>(zoom11), static_cast<QWidget *>(centerScene),
                       static_cast<QWidget *>(zoomToWin)})
        horizontalLayout_3->addWidget(w);
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    groupTabs = new QTabWidget(verticalLayoutWidget);
    groupTabs->setObjectName(QStringLiteral("groupTabs"));
    groupTabs->setTabPosition(QTabWidget::West);
    groupTabs->setElideMode(Qt::ElideNone);
    groupTabs->setDocumentMode(true);
    groupTabs->setMovable(true);
    groupTabs->setMinimumSize(24, 0);
    groupTabs->setMaximumWidth(20);
    // The tab widget starts with a single page titled "Tab 1".
    fakeTabWidget = new QWidget();
    fakeTabWidget->setObjectName(QStringLiteral("fakeTabWidget"));
    groupTabs->addTab(fakeTabWidget, QStringLiteral("Tab 1"));
    groupTabs->setCurrentIndex(0);
    horizontalLayout->addWidget(groupTabs);
    splitter = new QSplitter(Qt::Horizontal, verticalLayoutWidget);
    splitter->setObjectName(QStringLiteral("splitter"));
    // graphicsView_2 is added to the splitter first, so it sits on the left. It keeps its content
    // at the top left and does not anchor transformations.
    graphicsView_2 = sceneView(splitter, "graphicsView_2");
    graphicsView_2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    graphicsView_2->setTransformationAnchor(QGraphicsView::NoAnchor);
    // graphicsView, the view that schemeView returns, zooms and resizes around the mouse position.
    graphicsView = sceneView(splitter, "graphicsView");
    graphicsView->setAlignment(Qt::AlignCenter);
    graphicsView->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    graphicsView->setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    splitter->addWidget(graphicsView_2);
    splitter->addWidget(graphicsView);
    horizontalLayout->addWidget(splitter);
    verticalLayout->addLayout(horizontalLayout);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    window->setMenuBar(menuBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);
    // Set last, once the whole layout tree hangs under verticalLayoutWidget.
    window->setCentralWidget(verticalLayoutWidget);

    // Connects each MainWindow slot named on_<object>_<signal> to the child with that object name
    // and that signal. A slot name with no matching signal stays unconnected.
    QMetaObject::connectSlotsByName(window);
}
