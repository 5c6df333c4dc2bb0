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
// table opened by WCONTROL_HEAD_ROWS and closed by WCONTROL_TAIL_ROWS),
// `initBlock()` (its part of the constructor: size, connections),
// `exchangeSettings(SettingsList,QString*,QString*)` (usually through
// `design.exchangeCommonSettings(list, withFont)` and
// `design.exchangeColorSettings(list)`) and `getSomeText()`. The module is
// built with vorel_widget_plugin(), which compiles the frame (wcontrolframe.cpp)
// into it against the module's own "wcontrol.h".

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
                                                                                                \
protected:                                                                                      \
    void initBlock();                                                                           \
    void timerEvent(QTimerEvent *event) override;                                               \
    void mousePressEvent(QMouseEvent *event) override;                                          \
    void mouseReleaseEvent(QMouseEvent *event) override;                                        \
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

// The three drawn input rows that close it.
#define WCONTROL_TAIL_ROWS                                                                          \
    {"Задание подсказки", "QString,QVariant", "1_setToolTip(QString,QVariant)", 0, 0, 0},           \
        {"Разрешить-запретить", "QString,QVariant", "1_setEnabled(QString,QVariant)", 0, 0, 0},     \
        {"Показать-скрыть", "QString,QVariant", "1_setVisible(QString,QVariant)", 0, 0, 0}

// The descriptor of a widget block module.
#define WCONTROL_DESCRIPTOR(caption, segname, rows)                                                        \
    {caption,  segname, ":/" segname "/w.png", "Элементы интерфейса", nullptr, rows,                      \
     uint32_t(sizeof(rows) / sizeof(rows[0])), 0, 3, nullptr, PanelWidgetBlock | InvokableConstructor,    \
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "onDialog", "offDialog", nullptr, nullptr}
