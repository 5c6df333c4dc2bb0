// The settings dialog's form, built in code at fixed positions.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "colorpicker.h"

// Holds plain pointers to the form's widgets, which stay uninitialised until setupUi runs. setupUi
// parents every widget to the dialog, so Qt frees them, and deleting this holder deletes no
// widgets.
class Ui_setingsdlg {
public:
    QTreeWidget* treeWidget;
    QStackedWidget* stackedWidget;
    QDialogButtonBox* buttonBox;
    // Stack pages, named as created; their indices follow the creation order in setupUi, not these
    // names.
    QWidget *page_4, *page_3, *page, *page_5, *page_2;
    QGroupBox *groupBox_2, *groupBox_3, *groupBox;
    // Colour buttons; keyedColors in setingsdlg pairs them with settings members.
    ColorPicker *colorpicker, *colorpicker_2, *colorpicker_6, *colorpicker_19, *colorpicker_8, *colorpicker_9,
        *colorpicker_7, *colorpicker_3, *colorpicker_4, *colorpicker_20, *colorpicker_10, *colorpicker_11,
        *colorpicker_12, *colorpicker_5, *colorpicker_14, *colorpicker_15, *colorpicker_16, *colorpicker_17,
        *colorpicker_18, *colorpicker_21;
    QFontComboBox* fontComboBox;
    QLineEdit* lineEdit;
    QSpinBox *leftIndent, *RightMargin, *InterLine, *HorSpace, *spinBox, *max_console_lines, *MRU_max_length;
    QComboBox *comboBox, *charset_combo;
    QCheckBox *ParsPeriod, *AutoComments, *AliasOn, *check_autoreload;

    void setupUi(QDialog* dialog);
};
