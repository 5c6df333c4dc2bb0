/*
 * Builds the selector form's widgets in code: a label, a list and an Ok/Cancel button box stacked
 * in one vertical layout. The layout sits on a holder widget that is a child of the dialog.
 * setupUi is called once on the dialog, before any field of Ui_Dialog is used. It ends by setting
 * the texts through retranslateUi and joining the buttons to the dialog's accept and reject.
 */
#include "selectordialog_form.h"

void Ui_Dialog::setupUi(QDialog *dialog)
{
    // A name the caller has already set on the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Dialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->resize(582, 363);
    dialog->setMinimumSize(313, 363);
    dialog->setMaximumSize(1000, 600);

    verticalLayoutWidget_2 = new QWidget(dialog);
    verticalLayoutWidget_2->setObjectName(QStringLiteral("verticalLayoutWidget_2"));
    // The holder widget gets a fixed rectangle and is not in a layout of the dialog, so resizing
    // the dialog does not resize the list.
    verticalLayoutWidget_2->setGeometry(QRect(10, 10, 570, 350));
    verticalLayout = new QVBoxLayout(verticalLayoutWidget_2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(verticalLayoutWidget_2);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumSize(0, 50);
    label->setWordWrap(true);
    horizontalLayout->addWidget(label);
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    listWidget = new QListWidget(verticalLayoutWidget_2);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    horizontalLayout_2->addWidget(listWidget);
    verticalLayout->addLayout(horizontalLayout_2);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonBox = new QDialogButtonBox(verticalLayoutWidget_2);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout_2->addWidget(buttonBox);
    verticalLayout->addLayout(verticalLayout_2);

    retranslateUi(dialog);
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    // Dialog slots named in the on_<object>_<signal> form are joined to the children by their
    // object names, which is why each child gets a name.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_Dialog::retranslateUi(QDialog *dialog)
{
    // Only the window title is set here; the label gets no text.
    dialog->setWindowTitle(QCoreApplication::translate("Dialog", "Dialog"));
}
