#pragma once
// What every widget block module declares: the marker class, the panel type and
// the common part of its WControl class.
//
// Each module declares its own `WControl` over its own Qt widget class:
//
//     class WControl : public QSpinBox, public PluginInterface, public isWidget {
//         Q_OBJECT
//         WCONTROL_COMMON(QSpinBox)
//     signals: ...   (the block's own signals)
//     public slots: ... (the block's own slots)
//     };
//
// and defines `WControl::moduleDescriptor` (WCONTROL_DESCRIPTOR over a row
// table opened by WCONTROL_HEAD_ROWS, then the module's WCONTROL_REQUEST,
// WCONTROL_OUTPUT and WCONTROL_INPUT rows, closed by WCONTROL_TAIL_ROWS),
// `initBlock()` (its part of the constructor: size, connections),
// `exchangeSettings(SettingsList,QString*,QString*)` (through
// `design.exchangeCommonSettings(list, withFont)`, `design.exchangeColorSettings(list)`
// and the helpers of "widgetsettings.h") and `getSomeText()`, which returns
// `hoverText(text)`. A request slot answers only when `addressed(instance)`.
// The module is built with vorel_widget_plugin(), which compiles the frame
// (wcontrolframe.cpp) into it against the module's own "wcontrol.h".

#include <QBasicTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPoint>
#include <QSize>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>

#include "plugincontract.h"
#include "widgetdesign.h"

// Empty marker by which the instrument panel tells widget blocks from other widgets.
class isWidget {};

#define WCONTROL_COMMON(WidgetClassName)                                                        \
    Q_PLUGIN_METADATA(IID "vorel15.PluginInterface/1.0")                                        \
    Q_INTERFACES(PluginInterface)                                                               \
                                                                                                \
public:                                                                                         \
    using WidgetClass = WidgetClassName;                                                        \
    using PaintHook = void (WControl::*)(QPaintEvent *);                                        \
    Q_INVOKABLE WControl();                                                                     \
    ~WControl() override;                                                                       \
    static const SEGINTERFACES moduleDescriptor;                                                \
    WidgetDesign design;                                                                        \
    PaintHook prePaintHook = nullptr;                                                           \
    QString pinName() const;                                                                    \
    /* True for the request of this instance's number. */                                       \
    bool addressed(uint instance) const { return instance == descriptor.instance; }             \
    /* The text of the scheme item's tool tip: also marks the widget hovered. */                 \
    QString hoverText(const QString &text);                                                     \
                                                                                                \
protected:                                                                                      \
    void initBlock();                                                                           \
    void timerEvent(QTimerEvent *event) override;                                               \
    void mousePressEvent(QMouseEvent *event) override;                                          \
    void mouseReleaseEvent(QMouseEvent *event) override;                                        \
    void mouseDoubleClickEvent(QMouseEvent *event) override;                                    \
    void mouseMoveEvent(QMouseEvent *event) override;                                           \
    void wheelEvent(QWheelEvent *event) override;                                               \
    void paintEvent(QPaintEvent *event) override;                                               \
    void hideEvent(QHideEvent *event) override;                                                 \
                                                                                                \
Q_SIGNALS:                                                                                      \
    void pluginDead(SEGINTERFACES *descriptor);                                                 \
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);     \
    void sendMyWidget(QWidget *widget);                                                         \
    void doubleclicked();                                                                       \
    void editSetting(QString pin, QString key);                                                 \
    void resized();                                                                             \
                                                                                                \
private Q_SLOTS:                                                                                \
    void _doubleclicked();                                                                      \
                                                                                                \
public Q_SLOTS:                                                                                 \
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;  \
    virtual QString getSomeText();                                                              \
    void schemeItemLeaved();                                                                    \
    void resetParentID();                                                                       \
    void itemDoubleClicked();                                                                   \
    void onDialog();                                                                            \
    void offDialog();                                                                           \
    void posChanged();                                                                          \
    void setIntegrator(Integrator *panel);                                                      \
    void _setToolTip(QString pin, QVariant txt);                                                \
    void _setEnabled(QString pin, QVariant val);                                                \
    void _setVisible(QString pin, QVariant val);                                                \
    void exchangeSettings(SettingsList *settings, bool isfont = false);                         \
    void moveMe(QMouseEvent *event);                                                            \
    void resizeMe(QWheelEvent *event);                                                          \
    void deselect();                                                                            \
    void buttonDown(QPoint point);                                                              \
    void buttonUp();                                                                            \
                                                                                                \
private:

// The three system rows that open every widget block's row table.
#define WCONTROL_HEAD_ROWS                                                               \
    {nullptr, "WidgetPointerForIntegrator", "2sendMyWidget(QWidget*)", 0, 1, 0},         \
        {nullptr, nullptr, "1setIntegrator(Integrator*)", 0, 0, 0},                      \
        {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0}

// A drawn row: an input slot or an output signal (pin name, value).
#define WCONTROL_INPUT(caption, slot) {caption, "QString,QVariant", "1" slot "(QString,QVariant)", 0, 0, 0}
#define WCONTROL_OUTPUT(caption, signal) {caption, "QString,QVariant", "2" signal "(QString,QVariant)", 0, 0, 0}

// The keyed request slot of a Ry control block's reading and its answer signal.
#define WCONTROL_REQUEST(request, answer)                                        \
    {nullptr, request "(unsigned int)", "1" request "(unsigned int)", 0, 1, 0},  \
        {nullptr, nullptr, "2" answer, 0, 0, 0}

// The enabling and visibility inputs, and the three drawn input rows that
// close a row table (the tool tip first).
#define WCONTROL_SHOW_ROWS                                                             \
    WCONTROL_INPUT("Разрешить-запретить", "_setEnabled"), WCONTROL_INPUT("Показать-скрыть", "_setVisible")
#define WCONTROL_TAIL_ROWS WCONTROL_INPUT("Задание подсказки", "_setToolTip"), WCONTROL_SHOW_ROWS

// The descriptor of a widget block module.
#define WCONTROL_DESCRIPTOR(caption, segname, rows)                                                        \
    {caption,  segname, ":/" segname "/w.png", "Элементы интерфейса", nullptr, rows,                      \
     uint32_t(sizeof(rows) / sizeof(rows[0])), 0, 3, nullptr, PanelWidgetBlock | InvokableConstructor,    \
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "onDialog", "offDialog", nullptr, nullptr}
