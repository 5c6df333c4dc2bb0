#pragma once
// State and behaviour shared by every widget block: joining the instrument
// panel, design-mode selection, dragging, regrouping and resizing, the frames,
// and the common settings keys.

#include <QBasicTimer>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariant>

#include "integrator.h"
#include "settingslist.h"

class QMouseEvent;
class QWheelEvent;
class QWidget;
class QObject;

class WidgetDesign {
public:
    explicit WidgetDesign(QWidget *self);
    ~WidgetDesign();
    WidgetDesign(const WidgetDesign &) = delete;
    WidgetDesign &operator=(const WidgetDesign &) = delete;

    QPoint pressPoint;             // global position of the last design-mode press; (0,0): none
    QPoint startPos;               // the widget's position at that press
    Integrator *integrator = nullptr;
    QPointer<QObject> panelObject; // null once the panel is gone, even before offDialog()
    QBasicTimer dblClickTimer;
    bool visibleAtStart = false;
    bool awaitingIntegrator = false;
    bool selected = false;
    bool moved = false;            // a move undo record is due
    bool resized = false;          // a resize undo record is due
    int parentID = -1;             // instance number of the holding group box
    QWidget *oldParent = nullptr;
    QPoint oldPos;
    QSize oldSize{-1, -1};
    bool hovered = false;

    QObject *panel() const;
    QWidget *panelWindow() const;
    bool designMode() const;
    // Every descendant widget of the panel window, found anew, in Qt's order.
    QList<QWidget *> panelWidgets() const;

    // Event steps. A false result means the Qt widget class handles the event.
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool timer(int timerId);
    void release(); // after the widget class or design mode took the release
    void wheel(QWheelEvent *event);
    void paintFrames();
    void refresh(); // repaints the widget with its frames
    QWidget *canvas() const; // where the frames are painted
    void hidden();

    // Common slots.
    void onDialog();
    void offDialog();
    void setIntegrator(Integrator *panel);
    void resetParentID();
    void posChanged();
    void moveMe(QMouseEvent *event);
    bool resizeMe(QWheelEvent *event); // false: not in design mode, the widget class takes the wheel
    void deselect();
    void buttonDown(QPoint point);
    void buttonUp();

    // Common settings: the nine keys ("fontstyle" and "fontsize" only with
    // withFont), and the two colours.
    void exchangeCommonSettings(SettingsList &list, bool withFont = true);
    void exchangeFontSettings(SettingsList &list);
    void exchangeColorSettings(SettingsList &list);

    void reportChange(const QString &key, const QVariant &value, bool sync, bool change);

private:
    IntegratorHead *head() const { return panelObject ? integratorHead(integrator) : nullptr; }
    void emitSignal(const char *name);
    void releaseGrab();
    QWidget *self;
};
