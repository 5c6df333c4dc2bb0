// What the float and the integer edit share of their WControl: the keys, the
// end of editing and the inputs for the value, its limits and its texts.
// Compiled into each of the two modules against that module's own "wcontrol.h".

#include "numberedit.h"
#include "wcontrol.h"

namespace {

using Value = decltype(std::declval<WControl>().value());

} // namespace

void WControl::keyPressEvent(QKeyEvent *event)
{
    if (takeEnterKey(this, event))
        return;
    event->ignore();
    WidgetClass::keyPressEvent(event);
}

// Every focus-out ends editing, whether or not the text changed.
void WControl::focusOutEvent(QFocusEvent *event)
{
    finishSeen = false;
    WidgetClass::focusOutEvent(event);
    if (!finishSeen)
        _sendVal();
}

void WControl::_sendVal()
{
    finishSeen = true;
    finishEditing(this);
}

void WControl::setVal(QString, QVariant v) { setValue(v.value<Value>()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.value<Value>()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.value<Value>()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.value<Value>()); }
void WControl::_setPrefix(QString, QVariant v) { setPrefix(v.toString()); }
void WControl::_setSuffix(QString, QVariant v) { setSuffix(v.toString()); }

void WControl::_outValue(QString, QVariant v)
{
    if (v.toBool())
        emit outValue(pinName(), value());
}
