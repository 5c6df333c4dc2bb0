/*
 * Implements the panel window: it builds a plain main window with a menu bar, a central widget and
 * a status bar, and turns mouse, close and window-state events into signals for the panel block.
 * The panel sets editMode and swallowNextChange: the first enables deselection and the dot grid,
 * the second hides the state change the panel makes itself.
 */
#include "paneldialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QVarLengthArray>

Dialog::Dialog(QWidget *parent) : QMainWindow(parent)
{
    setupForm();
    setAutoFillBackground(true);
}

void Dialog::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(800, 600);
    auto *menubar = new QMenuBar(this);
    menubar->setObjectName(QStringLiteral("menubar"));
    setMenuBar(menubar);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(central);
    auto *statusbar = new QStatusBar(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(statusbar);
    setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
    QMetaObject::connectSlotsByName(this);
}

void Dialog::deselectAll()
{
    if (!editMode)
        return;
    for (QWidget *w : findChildren<QWidget *>())
        if (w->metaObject()->indexOfMethod("deselect()") >= 0)
            QMetaObject::invokeMethod(w, "deselect", Qt::DirectConnection);
}

void Dialog::mousePressEvent(QMouseEvent *event)
{
    // Any press clears selections first; only a right click is consumed, other buttons pass on.
    deselectAll();
    if (event->button() == Qt::RightButton) {
        emit menuRequested();
        event->accept();
    } else {
        event->ignore();
    }
}

void Dialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit settingsRequested();
    event->accept();
}

void Dialog::leaveEvent(QEvent *event)
{
    deselectAll();
    QMainWindow::leaveEvent(event);
}

void Dialog::resizeEvent(QResizeEvent *event)
{
    deselectAll();
    QMainWindow::resizeEvent(event);
}

// The window stays: closing it is the scheme's business, through the panel's pins.
void Dialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void Dialog::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    // The flag is cleared by the first state change it meets, so only one change is hidden.
    if (swallowNextChange) {
        swallowNextChange = false;
        return;
    }
    QMainWindow::changeEvent(event);
    emit minimizeRequested(isMinimized());
}

void Dialog::paintEvent(QPaintEvent *event)
{
    // Outside edit mode nothing is drawn here; the palette background still comes from
    // autoFillBackground.
    if (!editMode) {
        event->ignore();
        return;
    }
    event->accept();
    QPainter painter(this);
    painter.setPen(dotsColor);
    QVarLengthArray<QPoint, 256> dots;
    // An 800 by 600 window gets one dot every 10 pixels, 80 by 60 = 4800, which equals width *
    // height / 100.
    dots.reserve(qMax(0, width() * height() / 100));
    for (int y = 0; y <= height() - 1; y += 10)
        for (int x = 0; x <= width() - 1; x += 10)
            dots.append(QPoint(x, y));
    painter.drawPoints(dots.constData(), int(dots.size()));
}
