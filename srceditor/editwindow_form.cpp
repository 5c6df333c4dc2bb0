/*
 * Builds the editor window's widget tree in code. A left column holds the program and project
 * selector tabs and the current project's box. A right column holds a toolbar row, the tabs of
 * open code, a row with one more button and a read-only console. Small helpers give each list
 * button, toolbar button and file list its common settings, and every widget gets an object name.
 * retranslateUi then sets all visible texts through the EditWindow translation context, and
 * connectSlotsByName, run last, wires the window's on_<name>_<signal> slots to those names.
 */
#include "editwindow_form.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

// Translates in the EditWindow context, the same one editwindow.cpp uses, so both files share one
// set of translations.
QString tr(const char *text) { return QCoreApplication::translate("EditWindow", text); }

// Icon-only button for the list rows; the icon is shown at 24 by 24 unless iconSize24 is false,
// which the delete buttons pass to keep the default icon size.
QPushButton *listButton(QWidget *parent, const char *name, bool enabled, const QIcon &icon, bool iconSize24 = true)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(enabled);
    b->setIcon(icon);
    if (iconSize24)
        b->setIconSize(QSize(24, 24));
    return b;
}

// Toolbar button; without an icon path it shows its text only.
QPushButton *toolButton(QWidget *parent, const char *name, bool enabled, const QString &iconPath = QString())
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(enabled);
    if (!iconPath.isEmpty())
        b->setIcon(QIcon(iconPath));
    return b;
}

QListWidget *fileList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Mouse tracking is needed for itemEntered to fire on hover without a pressed button;
    // EditWindow connects that signal for all three lists.
    list->setMouseTracking(true);
    // No user action starts editing an item, so renaming has to be started from code.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QSpacerItem *spacer(int width, QSizePolicy::Policy horizontal)
{
    // Every spacer is 20 high with a Minimum vertical policy; only its width and horizontal policy
    // vary.
    return new QSpacerItem(width, 20, horizontal, QSizePolicy::Minimum);
}

} // namespace

void Ui_EditWindow::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("EditWindow"));
    window->resize(1248, 704);

    // The two actions get their icons here, and their texts and the F9 and F5 shortcuts in
    // retranslateUi; this function adds them to no menu or widget.
    action_debug = new QAction(window);
    action_debug->setObjectName(QStringLiteral("action_debug"));
    action_debug->setCheckable(false);
    action_debug->setIcon(QIcon(QStringLiteral(":/icons/settings24.png")));
    action_settings = new QAction(window);
    action_settings->setObjectName(QStringLiteral("action_settings"));
    action_settings->setIcon(QIcon(QStringLiteral(":/icons/Properties24.png")));

    // One icon object for the buttons that share a picture.
    const QIcon newIcon(QStringLiteral(":/icons/new24.png"));
    const QIcon editIcon(QStringLiteral(":/icons/edit24.png"));
    const QIcon renameIcon(QStringLiteral(":/icons/Rename24.png"));
    const QIcon deleteIcon(QStringLiteral(":/icons/delete2.png"));

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    // All visible content sits in horizontalLayoutWidget, a fixed-geometry child of centralwidget;
    // EditWindow's constructor later makes it the central widget itself.
    horizontalLayoutWidget = new QWidget(centralwidget);
    horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    horizontalLayoutWidget->setGeometry(QRect(0, 0, 1253, 651));
    horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Zero margins let the two columns reach the edges of their container.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    verticalLayout_9 = new QVBoxLayout();
    verticalLayout_9->setObjectName(QStringLiteral("verticalLayout_9"));
    selectorTabs = new QTabWidget(horizontalLayoutWidget);
    selectorTabs->setObjectName(QStringLiteral("selectorTabs"));
    selectorTabs->setEnabled(true);
    QSizePolicy selectorPolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    selectorTabs->setSizePolicy(selectorPolicy);
    // Equal minimum and maximum widths of 256 pin the selector column's width; 16777215 is Qt's
    // largest widget size, so the height stays free.
    selectorTabs->setMinimumSize(QSize(256, 0));
    selectorTabs->setMaximumSize(QSize(256, 16777215));
    selectorTabs->setTabPosition(QTabWidget::West);

    programsTab = new QWidget();
    programsTab->setObjectName(QStringLiteral("programsTab"));
    verticalLayout = new QVBoxLayout(programsTab);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_10 = new QVBoxLayout();
    verticalLayout_10->setObjectName(QStringLiteral("verticalLayout_10"));
    horizontalLayout_6 = new QHBoxLayout();
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    // The program row holds the new, edit, rename, add-to-project and delete buttons; only new
    // starts enabled.
    newProgButton = listButton(programsTab, "newProgButton", true, newIcon);
    horizontalLayout_6->addWidget(newProgButton);
    editButton = listButton(programsTab, "editButton", false, editIcon);
    horizontalLayout_6->addWidget(editButton);
    renameButton = listButton(programsTab, "renameButton", false, renameIcon);
    horizontalLayout_6->addWidget(renameButton);
    addprjButton = listButton(programsTab, "addprjButton", false, QIcon(QStringLiteral(":/icons/add-project.png")));
    horizontalLayout_6->addWidget(addprjButton);
    delProgButton = listButton(programsTab, "delProgButton", false, deleteIcon, false);
    horizontalLayout_6->addWidget(delProgButton);
    verticalLayout_10->addLayout(horizontalLayout_6);
    programsList = fileList(programsTab, "programsList");
    verticalLayout_10->addWidget(programsList);
    verticalLayout->addLayout(verticalLayout_10);
    selectorTabs->addTab(programsTab, QString());

    projectsTab = new QWidget();
    projectsTab->setObjectName(QStringLiteral("projectsTab"));
    verticalLayout_3 = new QVBoxLayout(projectsTab);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_11 = new QVBoxLayout();
    verticalLayout_11->setObjectName(QStringLiteral("verticalLayout_11"));
    horizontalLayout_7 = new QHBoxLayout();
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    // The project row holds new, edit-all, rename, a debug-icon button and delete; again only new
    // starts enabled.
    newprjButton = listButton(projectsTab, "newprjButton", true, QIcon(QStringLiteral(":/icons/new-project.png")));
    horizontalLayout_7->addWidget(newprjButton);
    editAllPrjButton = listButton(projectsTab, "editAllPrjButton", false, editIcon);
    horizontalLayout_7->addWidget(editAllPrjButton);
    renamePrjButton = listButton(projectsTab, "renamePrjButton", false, renameIcon);
    horizontalLayout_7->addWidget(renamePrjButton);
    debugProjButton = listButton(projectsTab, "debugProjButton", false, QIcon(QStringLiteral(":/icons/debug.png")));
    horizontalLayout_7->addWidget(debugProjButton);
    delprjButton = listButton(projectsTab, "delprjButton", false, deleteIcon, false);
    horizontalLayout_7->addWidget(delprjButton);
    verticalLayout_11->addLayout(horizontalLayout_7);
    projectsList = fileList(projectsTab, "projectsList");
    // Single selection keeps one project selected at a time.
    projectsList->setSelectionMode(QAbstractItemView::SingleSelection);
    verticalLayout_11->addWidget(projectsList);
    verticalLayout_3->addLayout(verticalLayout_11);
    selectorTabs->addTab(projectsTab, QString());
    verticalLayout_9->addWidget(selectorTabs);

    currProjBox = new QGroupBox(horizontalLayoutWidget);
    currProjBox->setObjectName(QStringLiteral("currProjBox"));
    // The current project's box and its list start disabled; EditWindow's constructor disables the
    // box again before any project is loaded.
    currProjBox->setEnabled(false);
    currProjBox->setMaximumSize(QSize(256, 16777215));
    gridLayout = new QGridLayout(currProjBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    newProgPrjButton = listButton(currProjBox, "newProgPrjButton", false, newIcon);
    horizontalLayout_2->addWidget(newProgPrjButton);
    editProgPrjButton = listButton(currProjBox, "editProgPrjButton", false, editIcon);
    horizontalLayout_2->addWidget(editProgPrjButton);
    downInPrjButton = listButton(currProjBox, "downInPrjButton", false, QIcon(QStringLiteral(":/icons/down-green-24.png")));
    horizontalLayout_2->addWidget(downInPrjButton);
    upInPrjButton = listButton(currProjBox, "upInPrjButton", false, QIcon(QStringLiteral(":/icons/up-green-24.png")));
    horizontalLayout_2->addWidget(upInPrjButton);
    removeProgPrjButton = listButton(currProjBox, "removeProgPrjButton", false, deleteIcon, false);
    horizontalLayout_2->addWidget(removeProgPrjButton);
    verticalLayout_2->addLayout(horizontalLayout_2);
    currentProjectList = fileList(currProjBox, "currentProjectList");
    currentProjectList->setEnabled(false);
    currentProjectList->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    verticalLayout_2->addWidget(currentProjectList);
    // The inner layout fills the single cell of the grid, the only thing the group box lays out.
    gridLayout->addLayout(verticalLayout_2, 0, 0, 1, 1);
    verticalLayout_9->addWidget(currProjBox);
    horizontalLayout->addLayout(verticalLayout_9);

    verticalLayout_5 = new QVBoxLayout();
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    // Save and compile keep their hinted height and may grow in width.
    const QSizePolicy minimumFixed(QSizePolicy::Minimum, QSizePolicy::Fixed);
    saveProgramButton = toolButton(horizontalLayoutWidget, "saveProgramButton", false,
                                   QStringLiteral(":/icons/save-icon.png"));
    saveProgramButton->setSizePolicy(minimumFixed);
    saveProgramButton->setMinimumSize(QSize(0, 0));
    horizontalLayout_5->addWidget(saveProgramButton);
    saveAsProgramButton = toolButton(horizontalLayoutWidget, "saveAsProgramButton", false,
                                     QStringLiteral(":/icons/saveas-icon.png"));
    horizontalLayout_5->addWidget(saveAsProgramButton);
    // Fixed 40-pixel spacers separate the save pair, the undo pair and search. The expanding
    // spacers around compile, plus the extra 50-wide one, share the remaining width and push
    // settings to the right end.
    horizontalLayout_5->addItem(spacer(40, QSizePolicy::Fixed));
    undoButton = toolButton(horizontalLayoutWidget, "undoButton", false, QStringLiteral(":/icons/undo.png"));
    horizontalLayout_5->addWidget(undoButton);
    redoButton = toolButton(horizontalLayoutWidget, "redoButton", false, QStringLiteral(":/icons/redo.png"));
    horizontalLayout_5->addWidget(redoButton);
    horizontalLayout_5->addItem(spacer(40, QSizePolicy::Fixed));
    // Being checkable, the search button reports its on or off state to on_seacrhButton_toggled;
    // EditWindow disables it until a tab is open.
    seacrhButton = toolButton(horizontalLayoutWidget, "seacrhButton", true);
    seacrhButton->setCheckable(true);
    horizontalLayout_5->addWidget(seacrhButton);
    horizontalLayout_5->addItem(spacer(40, QSizePolicy::Expanding));
    compileProgramButton = toolButton(horizontalLayoutWidget, "compileProgramButton", false,
                                      QStringLiteral(":/icons/debug.png"));
    compileProgramButton->setSizePolicy(minimumFixed);
    compileProgramButton->setBaseSize(QSize(0, 0));
    horizontalLayout_5->addWidget(compileProgramButton);
    horizontalLayout_5->addItem(spacer(40, QSizePolicy::Expanding));
    horizontalLayout_5->addItem(spacer(50, QSizePolicy::Expanding));
    settingsButton = toolButton(horizontalLayoutWidget, "settingsButton", true);
    horizontalLayout_5->addWidget(settingsButton);
    verticalLayout_5->addLayout(horizontalLayout_5);

    tabWidget = new QTabWidget(horizontalLayoutWidget);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    // Closable tabs show a close button that emits tabCloseRequested, which EditWindow connects to
    // tabClose.
    tabWidget->setTabsClosable(true);
    verticalLayout_5->addWidget(tabWidget);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->addItem(spacer(40, QSizePolicy::Expanding));
    // The expanding spacer before it right-aligns this lone button.
    pushButton = toolButton(horizontalLayoutWidget, "pushButton", true);
    horizontalLayout_3->addWidget(pushButton);
    verticalLayout_5->addLayout(horizontalLayout_3);

    consoleEdit = new QPlainTextEdit(horizontalLayoutWidget);
    consoleEdit->setObjectName(QStringLiteral("consoleEdit"));
    // The console has a fixed height policy and a maximum height of 150 pixels; EditWindow fixes
    // it at 100.
    consoleEdit->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    consoleEdit->setMaximumSize(QSize(16777215, 150));
    consoleEdit->setAcceptDrops(false);
    consoleEdit->setUndoRedoEnabled(false);
    // Read-only, with undo and drops off, so the user cannot change its text.
    consoleEdit->setReadOnly(true);
    // The tab stop is 4 pixels, not 4 characters.
    consoleEdit->setTabStopDistance(4);
    consoleEdit->setBackgroundVisible(true);
    consoleEdit->setCenterOnScroll(false);
    verticalLayout_5->addWidget(consoleEdit);
    horizontalLayout->addLayout(verticalLayout_5);

    window->setCentralWidget(centralwidget);
    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 1248, 26));
    menu = new QMenu(menubar);
    menu->setObjectName(QStringLiteral("menu"));
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
    // The menu appears in the menu bar through its menuAction; it holds no actions here.
    menubar->addAction(menu->menuAction());

    // Texts are set after every widget exists, since retranslateUi touches them all.
    retranslateUi(window);
    // Index 1 shows the selector's projects tab first; the code tabs are still empty.
    selectorTabs->setCurrentIndex(1);
    tabWidget->setCurrentIndex(-1);
    // Run last, after all object names are set: it connects each on_<objectName>_<signal> slot of
    // the window, such as on_compileProgramButton_clicked, to the child of that name. Renaming a
    // widget breaks its connection.
    QMetaObject::connectSlotsByName(window);
}

// Every text goes through the EditWindow context, so calling this again after the translations
// change updates them all.
void Ui_EditWindow::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(tr("Ry Source"));
    action_debug->setText(tr("Отладка"));
    action_debug->setToolTip(tr("Перевод программы или проекта в отладчик"));
    // Shortcuts are built from translated text, so a translation can change the key as well as the
    // label.
    action_debug->setShortcut(QKeySequence(tr("F9")));
    action_settings->setText(tr("Настройки"));
    action_settings->setToolTip(tr("Диалог настроек редактора"));
    action_settings->setShortcut(QKeySequence(tr("F5")));
    newProgButton->setToolTip(tr("Новая программа"));
    editButton->setToolTip(tr("Открыть для редактирования"));
    renameButton->setToolTip(tr("Переименовать\n(запрещено если программа открыта)"));
    addprjButton->setToolTip(tr("Добавить в текущий проект"));
    delProgButton->setToolTip(tr("Удалить программу\n(запрещено если программа открыта)"));
    newprjButton->setToolTip(tr("Новый проект"));
    editAllPrjButton->setToolTip(tr("Редактировать"));
    renamePrjButton->setToolTip(tr("Переименовать"));
    debugProjButton->setToolTip(
        tr("Компилировать выбранный проект\n(измененные программы сохранятся автоматически)"));
    delprjButton->setToolTip(tr("Удалить проект"));
    newProgPrjButton->setToolTip(tr("Новый проект"));
    editProgPrjButton->setToolTip(tr("Редактировать"));
    downInPrjButton->setToolTip(tr("Вниз"));
    upInPrjButton->setToolTip(tr("Вверх"));
    removeProgPrjButton->setToolTip(tr("Убрать из проекта"));
    // The list-row buttons show icons only: their texts are cleared, and the tooltips set above
    // give their meaning.
    for (QPushButton *b : {newProgButton, editButton, renameButton, addprjButton, delProgButton, newprjButton,
                           editAllPrjButton, renamePrjButton, debugProjButton, delprjButton, newProgPrjButton,
                           editProgPrjButton, downInPrjButton, upInPrjButton, removeProgPrjButton})
        b->setText(QString());
    saveProgramButton->setText(tr("Сохранить"));
    saveAsProgramButton->setText(tr("Сохранить как..."));
    undoButton->setText(tr("Отменить"));
    redoButton->setText(tr("Повторить"));
    seacrhButton->setText(tr("Поиск"));
    compileProgramButton->setText(tr("Создать выполнимую программу"));
    settingsButton->setText(tr("Настройки"));
    pushButton->setText(tr("Очистить"));
    // Each tab title is set by looking up its page's index, so the order in which the tabs were
    // added does not matter.
    selectorTabs->setTabText(selectorTabs->indexOf(programsTab), tr("Программы"));
    selectorTabs->setTabText(selectorTabs->indexOf(projectsTab), tr("Проекты"));
    // EditWindow builds a project's compile file name from this title plus .ryp, so the title also
    // serves as the current project's name.
    currProjBox->setTitle(tr("GroupBox"));
    menu->setTitle(tr("Объект контроля"));
}
