/*
 * Creates the settings dialog's widgets: a modal, resizable dialog no smaller than 1001 by 571,
 * with a tree on the left holding one top item. On the right sits a stacked widget whose page 0
 * holds a prompt label and page 1 a three-column table, with the button box below. Texts are set
 * in retranslateUi. The button box's accepted signal is wired to accept before the on_-named slots
 * are connected by name.
 */
#include "settingsdialog_form.h"

#include <QCoreApplication>
#include <QHeaderView>

void Ui_SettingsDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("SettingsDialog"));
    dialog->resize(1001, 571);
    dialog->setMinimumSize(1001, 571);
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);

    horizontalLayout = new QHBoxLayout(dialog);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    treeWidget = new QTreeWidget(dialog);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setMinimumSize(320, 549);
    treeWidget->setMaximumWidth(400);
    treeWidget->setColumnCount(1);
    // The single top item; retranslateUi titles it and the dialog hangs every group under it.
    new QTreeWidgetItem(treeWidget);
    horizontalLayout->addWidget(treeWidget);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setMinimumSize(650, 512);

    page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    verticalLayout_2 = new QVBoxLayout(page);
    label_2 = new QLabel(page);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(label_2);
    // Added first, so it is index 0: the placeholder page shown when no instance is chosen.
    stackedWidget->addWidget(page);

    page_2 = new QWidget();
    page_2->setObjectName(QStringLiteral("page_2"));
    verticalLayout_3 = new QVBoxLayout(page_2);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    tableWidget = new QTableWidget(page_2);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // Caption, value and key columns; the dialog hides the key column.
    tableWidget->setColumnCount(3);
    tableWidget->setRowCount(0);
    for (int c = 0; c < 3; ++c)
        tableWidget->setHorizontalHeaderItem(c, new QTableWidgetItem());
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->verticalHeader()->setHighlightSections(false);
    // Tab leaves the table instead of walking through its cells.
    tableWidget->setTabKeyNavigation(false);
    tableWidget->setDropIndicatorShown(false);
    tableWidget->setDragDropOverwriteMode(false);
    verticalLayout_3->addWidget(tableWidget);
    // Index 1: the page showInstance switches to.
    stackedWidget->addWidget(page_2);
    verticalLayout->addWidget(stackedWidget);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply |
                                  QDialogButtonBox::RestoreDefaults);
    verticalLayout->addWidget(buttonBox);
    horizontalLayout->addLayout(verticalLayout);

    // Runs after every widget exists, since it dereferences the top item and the three header
    // items made above.
    retranslateUi(dialog);
    // Only accepted is wired here, and before connectSlotsByName, so accept() runs ahead of
    // on_buttonBox_accepted. rejected reaches only on_buttonBox_rejected.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    // Finds the on_buttonBox_ slots through the object name given to the button box above.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_SettingsDialog::retranslateUi(QDialog *dialog)
{
    // Every text is looked up in the "SettingsDialog" context.
    auto tr = [](const char *text) { return QCoreApplication::translate("SettingsDialog", text); };
    dialog->setWindowTitle(tr("Dialog"));
    treeWidget->headerItem()->setText(0, tr("Настройки"));
    treeWidget->topLevelItem(0)->setText(0, tr("Настройки"));
    label_2->setText(tr("Выберите в окне слева настраиваемый элемент"));
    tableWidget->horizontalHeaderItem(0)->setText(tr("Свойство"));
    tableWidget->horizontalHeaderItem(1)->setText(tr("Значение"));
    tableWidget->horizontalHeaderItem(2)->setText(tr("Ключ"));
}
