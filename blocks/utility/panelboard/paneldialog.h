#pragma once
// The instrument panel window: widget blocks are re-parented into it. It draws
// a grid of dots while the panel is edited and only reports what the user does;
// the panel block decides.

#include <QColor>
#include <QMainWindow>

class QMenuBar;
class QStatusBar;

class Dialog : public QMainWindow {
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);

    bool editMode = false;
    bool swallowNextChange = false; // the panel changes the window state itself: not reported
    QColor dotsColor;

    // While in edit mode: every hosted widget block drops its selection.
    void deselectAll();

signals:
    void menuRequested();
    void settingsRequested();
    void closeRequested();
    void minimizeRequested(bool minimized);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupForm();
};
