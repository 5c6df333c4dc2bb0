/*
 * Holds no logic: every control is a public pointer, so the code that opens the dialog reads the
 * search text, options and scope and connects the buttons itself.
 */
#pragma once
// The modeless search and replace dialog of the editor window.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

class SearchReplace : public QDialog {
    Q_OBJECT

public:
    explicit SearchReplace(QWidget *parent);

    QDialogButtonBox *buttonBox;
    QPushButton *searchNext;
    QPushButton *replaceIt;
    QCheckBox *ignorecase;
    QPushButton *replaceAll;
    QRadioButton *inprogram;
    QRadioButton *entireproject;
    QCheckBox *wholeword;
    QComboBox *searchFor;
    QComboBox *replaceTo;
};
