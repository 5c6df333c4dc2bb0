// What the slider and the dial share of their WControl: the scheme item's text
// and the inputs for the value, its limits, its steps and tracking. Compiled
// into each of the two modules against that module's own "wcontrol.h".

#include "wcontrol.h"

QString WControl::getSomeText() { return hoverText(QString::number(value())); }

void WControl::setVal(QString, QVariant v) { setValue(v.toInt()); }
void WControl::setMin(QString, QVariant v) { setMinimum(v.toInt()); }
void WControl::setMax(QString, QVariant v) { setMaximum(v.toInt()); }
void WControl::setStep(QString, QVariant v) { setSingleStep(v.toInt()); }
void WControl::setPage(QString, QVariant v) { setPageStep(v.toInt()); }
void WControl::setTrack(QString, QVariant v) { setTracking(v.toBool()); }
