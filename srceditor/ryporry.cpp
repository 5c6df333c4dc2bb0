/*
 * Builds a small modal dialog offering a new project or a new program, with the project
 * preselected. On OK, on_buttonBox_accepted, joined by connectSlotsByName, emits rypselected with
 * the choice and the name given at construction.
 */
#include "ryporry.h"

#include "dialogform.h"

ryporry::ryporry(const QString &entryName, QWidget *parent) : QDialog(parent), name(entryName)
{
    setObjectName(QStringLiteral("ryporry"));
    setModal(true);
    setWindowTitle(QStringLiteral("Dialog"));
    buttonBox = formChild<QDialogButtonBox>(this, "buttonBox", QRect(30, 100, 211, 32));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QFont font;
    font.setPointSize(10);
    radioButton = formChild<QRadioButton>(this, "radioButton", QRect(30, 40, 331, 20));
    radioButton->setFont(font);
    // The project choice is the default, so OK pressed at once gives isProject true.
    radioButton->setChecked(true);
    radioButton->setText(dialogText("ryporry", "новый проект"));
    radioButton_2 = formChild<QRadioButton>(this, "radioButton_2", QRect(30, 70, 341, 20));
    radioButton_2->setFont(font);
    radioButton_2->setText(dialogText("ryporry", "новую программу"));
    label = formChild<QLabel>(this, "label", QRect(30, 10, 331, 16));
    label->setFont(font);
    label->setText(dialogText("ryporry", "Создать:"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
    fitDialogToCaptions(this, QSize(264, 146));
}

// The two radio buttons share a parent and are exclusive, so an unchecked first button means a new
// program was chosen.
void ryporry::on_buttonBox_accepted() { emit rypselected(radioButton->isChecked(), name); }
