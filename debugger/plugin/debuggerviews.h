// The program view and the message dock, as far as the window's files need them.
#pragma once

#include <QDockWidget>
#include <QGraphicsView>

class QPlainTextEdit;

// The drawn program.
class Center : public QGraphicsView {
    Q_OBJECT

public:
    explicit Center(QWidget* parent);
    void clearScene();
};

// The message dock: engine output, program output and tree errors.
class Dock5 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock5(QWidget* parent);
    void appendText(const QString& text);
    // A line for the engine's current error code.
    void showEngineErrors();
    QString text() const;

private:
    QPlainTextEdit* edit;
};
