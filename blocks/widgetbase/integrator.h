#pragma once
// The instrument panel's block object as the widget blocks see it.
//
// The panel block (class `Integrator`) hands itself to every widget block as an
// `Integrator*` on the answer row of "WidgetPointerForIntegrator". A widget
// block knows nothing else of the class: it reads the panel window and the
// edit-mode flag, which `Integrator` takes from `IntegratorHead`, its one and
// first base, and calls the panel's undo slots by name.

#include <QMetaType>
#include <QObject>

#include "plugincontract.h"

class QMainWindow;

// The bases of the panel block and its first two data members, in this order.
class IntegratorHead : public QObject, public PluginInterface {
public:
    explicit IntegratorHead(const SEGINTERFACES &staticDescriptor) : PluginInterface(staticDescriptor) {}

    QMainWindow *panelWindow = nullptr; // the panel window the widget blocks live in
    bool editMode = false;              // the panel is being edited: widgets are selected, dragged, resized
};

class Integrator;
Q_DECLARE_OPAQUE_POINTER(Integrator *)

// `Integrator` derives from `IntegratorHead` alone, so both start at the same address.
inline IntegratorHead *integratorHead(Integrator *panel) { return reinterpret_cast<IntegratorHead *>(panel); }
inline Integrator *asIntegrator(IntegratorHead *head) { return reinterpret_cast<Integrator *>(head); }
