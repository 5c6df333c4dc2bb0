// The message dock: engine output, program output, tree errors and the
// count of unbound parameters.
#pragma once

#include <QDockWidget>

class QLabel;
class QPlainTextEdit;

class Dock5 : public QDockWidget {
    Q_OBJECT

public:
    explicit Dock5(QWidget* parent);
    void appendText(const QString& text);
    void appendMessage(const QString& text) { appendText(text); }
    // A time-stamped error line.
    void showMessage(const QString& text);
    // A line for the engine's current error code.
    void showEngineErrors();
    void setStatusText(const QString& text);
    void setMaxLines(int lines);
    QString text() const;

public slots:
    void clearOutput();

private:
    QPlainTextEdit* edit;
    QLabel* status;
};
