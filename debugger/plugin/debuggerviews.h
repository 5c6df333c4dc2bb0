// The message dock, as far as the window's files need it.
#pragma once

#include <QDockWidget>

class QPlainTextEdit;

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
