// The debugger's docks beside the drawn program: the watched variables, the
// operation at the cursor and its parameters at the call.
#pragma once

#include <QDockWidget>
#include <QList>

class QListWidget;
class QTableWidget;
class QVBoxLayout;
struct VALCELL;
struct OPERHEADER;
using VARDESC = VALCELL;

// Watched variables: scalars in the main table, one table per array. Values
// are read from the engine's cells only when refreshed (at a pause, at the end
// of a run, on a cursor move); edits come back through sigNewCellValue.
class Dock1 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock1(QWidget* parent);
    void addWatch(VARDESC* cell);
    bool removeWatch(VARDESC* cell);
    void clearTables();
    // Drops every watch (the cells belong to a tree that is gone).
    void clearWatches();
    void refresh();
    // While false the value cells are shown read-only (a free run).
    void setEditable(bool on);

signals:
    void sigNewCellValue(QString text, VARDESC* cell);

private slots:
    void slCellChanged(int row, int column);
    void slArrayCellChanged(int row, int column);

private:
    QTableWidget* table;
    QWidget* container;
    QList<VARDESC*> scalars;
    QList<QTableWidget*> arrayTables;
    QList<VARDESC*> arrays;
    QVBoxLayout* layout;
    bool editable = true;
};

// The description of the operation at the cursor.
class Dock3 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock3(QWidget* parent);
    void clear();
    void addLine(const QString& line);
    QListWidget* list;
};

// The parameters of the operation at the cursor: declared, or at the call while paused.
class Dock4 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock4(QWidget* parent);
    void clearRows();
    void addRow(const QStringList& cells, bool editable, OPERHEADER* record);
    void selectRow(int row);
    QTableWidget* table;
    OPERHEADER* record = nullptr;

signals:
    void sigNewCellValue(QString text, int row, OPERHEADER* record);

private slots:
    void slCellChanged(int row, int column);
};
