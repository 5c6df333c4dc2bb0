// The debugger's settings dialog: a tree of panels on the left, the chosen
// panel on the right, and OK, Cancel, Apply and Reset. It edits the module's
// settings object, which changes only on Apply or OK (or a confirmed Reset).
#pragma once

#include <QDialog>

class QTreeWidgetItem;
class Ui_setingsdlg;

class setingsdlg : public QDialog {
    Q_OBJECT

public:
    // Builds the dialog as a window of its own and shows it.
    setingsdlg();
    ~setingsdlg() override;

    bool isChanged() const { return changed; }

signals:
    // The settings were stored and written: the drawing must be rebuilt and
    // the console's line limit taken.
    void applied(int maxConsoleLines);

public slots:
    void accept() override;
    void reject() override;
    void apply();

private slots:
    void slSwitchPanel(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slChanged();
    void reset();
    void get();

private:
    void joinEditors();

    Ui_setingsdlg* ui;
    bool changed = false;
};
