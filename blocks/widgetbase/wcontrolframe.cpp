// The frame of every widget block's WControl: construction, the event handlers
// and the common slots. Compiled into each widget module against that module's
// own "wcontrol.h", so that each module's WControl has its own Qt widget class.

#include "wcontrol.h"

#include <QString>

#include "instancenames.h"

WControl::WControl() : WidgetClass(nullptr), PluginInterface(moduleDescriptor), design(this)
{
    setObjectName(QString::fromLatin1(moduleDescriptor.segname) + QLatin1Char('.')
                  + QString::number(moduleDescriptor.instance));
    resize(50, 20);
    initBlock();
    move(0, 0);
    setAttribute(Qt::WA_Hover);
    design.canvas()->setAttribute(Qt::WA_Hover);
    connect(this, &WControl::doubleclicked, this, &WControl::_doubleclicked);
}

// A group box destroyed while holding widget blocks hands them back first:
// Qt would delete them with the box, and their own modules delete them again.
WControl::~WControl()
{
    if (design.panelWindow())
        design.offDialog();
}

QString WControl::pinName() const { return instanceObjectName(&descriptor); }

QString WControl::hoverText(const QString &text)
{
    design.hovered = true;
    design.refresh();
    return text;
}

void WControl::timerEvent(QTimerEvent *event)
{
    if (!design.timer(event->timerId()))
        WidgetClass::timerEvent(event);
}

void WControl::mousePressEvent(QMouseEvent *event)
{
    if (!design.press(event))
        WidgetClass::mousePressEvent(event);
    event->accept();
}

void WControl::mouseMoveEvent(QMouseEvent *event)
{
    if (design.move(event))
        return;
    // On the panel being edited a move short of a drag operates nothing.
    if (!design.designMode())
        WidgetClass::mouseMoveEvent(event);
    event->accept();
    design.refresh();
}

void WControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!design.designMode())
        WidgetClass::mouseReleaseEvent(event);
    event->accept();
    design.release();
}

// Text widgets select words on a double click instead of taking it as a
// press: on the panel being edited it stays the second press that asks for
// the settings.
void WControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (design.designMode())
        mousePressEvent(event);
    else
        WidgetClass::mouseDoubleClickEvent(event);
}

void WControl::wheelEvent(QWheelEvent *event) { design.wheel(event); }

void WControl::paintEvent(QPaintEvent *event)
{
    if (prePaintHook)
        (this->*prePaintHook)(event);
    WidgetClass::paintEvent(event);
    design.paintFrames();
    event->accept();
}

void WControl::hideEvent(QHideEvent *event)
{
    design.hidden();
    WidgetClass::hideEvent(event);
}

void WControl::_doubleclicked() { emit editSetting(pinName(), QString()); }
void WControl::schemeItemLeaved()
{
    design.hovered = false;
    design.refresh();
}
void WControl::resetParentID() { design.resetParentID(); }
void WControl::itemDoubleClicked() { emit doubleclicked(); }
void WControl::onDialog() { design.onDialog(); }
void WControl::offDialog() { design.offDialog(); }
void WControl::posChanged() { design.posChanged(); }
void WControl::setIntegrator(Integrator *panel) { design.setIntegrator(panel); }
void WControl::_setToolTip(QString, QVariant txt) { setToolTip(txt.toString()); }
void WControl::_setEnabled(QString, QVariant val) { setEnabled(val.toBool()); }
void WControl::_setVisible(QString, QVariant val) { setVisible(val.toBool()); }
// Unlike a block's own exchange, this slot declares the font keys after the others.
void WControl::exchangeSettings(SettingsList *settings, bool isfont)
{
    if (!settings)
        return;
    design.exchangeCommonSettings(*settings, false);
    if (isfont)
        design.exchangeFontSettings(*settings);
}
void WControl::moveMe(QMouseEvent *event) { design.moveMe(event); }
void WControl::resizeMe(QWheelEvent *event)
{
    if (!design.resizeMe(event))
        WidgetClass::wheelEvent(event);
}
void WControl::deselect() { design.deselect(); }
void WControl::buttonDown(QPoint point) { design.buttonDown(point); }
void WControl::buttonUp() { design.buttonUp(); }
