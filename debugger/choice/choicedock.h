// The choice dock: a filter line over the candidates that fit the cursor.
// The main window fills the list by mode; the dock narrows it as the user
// types, guides the escapes of a string constant and hands the picked or
// typed text back to the window.
#pragma once

#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

class MainWindow;

class ExtListWidget : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};

class ExtLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ExtLineEdit(QWidget* parent);

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Dock2 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock2(MainWindow* window);

    void clearChoices();
    void setChoices(const QStringList& choices);
    void setChoiceText(const QString& text, int mode);
    void setLineText(const QString& text);
    void applyText(QString text, bool moveOn);
    void setOperationsFlag(bool on) { operations = on; }
    int mode() const { return choiceMode; }
    // The texts shown in the list, in order.
    QStringList shownChoices() const;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void slResetList(const QString& text);
    void slSelectedGitem(QListWidgetItem* item);
    void slFocusIn();
    void slFocusOut();

private:
    void showPlaceholderOnly();
    void insertPicked(const QString& text);
    void closeChoice();
    bool lineFocused() const;
    bool listFocused() const;

    QString placeholder;
    ExtListWidget* list;
    ExtLineEdit* line;
    QWidget* container;
    QMap<int, QString> all;
    bool operations = true;
    int choiceMode = 0;
    MainWindow* window;
};
