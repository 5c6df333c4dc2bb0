#pragma once
// The settings dialog of every block and of the host: a tree of groups, captions
// and instances, and for the chosen instance a page with one editor per setting.

#include <QPointer>

#include "plugincontract.h"
#include "settingsdialog_form.h"

class QAbstractButton;
class VariantSettings;

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const InterfaceList &interfaces, const QString &plugname, const QString &valname,
                   QWidget *parent, bool userMode, int precision);

    // Fills the page from the records of one list; returns the number of rows.
    int fillTable(SettingsList list);
    bool mayDiscardChanges();
    int countShownSettings(const SettingsList &list) const;

    Ui_SettingsDialog ui;
    InterfaceList interfaces;
    SEGINTERFACES *current = nullptr;
    bool changed = false;
    bool userMode;
    int precision;

signals:
    void syncSettings();

public slots:
    void changeItem(QTreeWidgetItem *item, QTreeWidgetItem *previous);
    void cellChanged(bool change);
    void cellChanged() { cellChanged(true); }
    void changeOpenVariant(QString key);
    void editField(QString plugname, QString valname);
    void on_buttonBox_clicked(QAbstractButton *button);
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();
    bool applyChanges();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Gives the columns their shares again whenever the table changes width.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTree();
    // Captions two thirds of the table's width, values one third.
    void shareColumns();
    bool isShown(const Setting &s) const;
    SEGINTERFACES *instanceOfItem(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemOfInstance(const SEGINTERFACES *d) const;
    void selectTreeItemQuietly(QTreeWidgetItem *item);
    void showInstance(SEGINTERFACES *d);
    void restoreDefaults();

    // page rows
    QWidget *makeEditor(const Setting &s, int row);
    void showValue(int row, const Setting &s);
    QVariant editedValue(int row, const Setting &s) const;
    int rowOfKey(const QString &key) const;

    QPointer<VariantSettings> listened; // the settings object whose changes the page follows
};
