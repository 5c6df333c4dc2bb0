// The module's one block object, its descriptor and the callback table that
// ry_askvalue calls in a program's thread. Each instance is loaded from its
// own module copy, so each has its own object and table.

#include "askvalue.h"

#include <QMessageBox>

#include "ry/callbacks.h"

namespace {

AskValue *moduleObject = nullptr;

int openBox(uint32_t icon, const char *text, const char *informative, const char *detailed, uint32_t buttons,
            uint32_t defaultButton, uint32_t timeout)
{
    return moduleObject && moduleObject->openFromProgram(icon, text, informative, detailed, buttons, defaultButton,
                                                         timeout);
}

int waitBox(uint32_t ms, uint32_t *result)
{
    if (!moduleObject) {
        if (result)
            *result = 0;
        return 1;
    }
    return moduleObject->waitFromProgram(ms, result);
}

void closeBox()
{
    if (moduleObject)
        moduleObject->closeFromProgram();
}

RyAskValueTable callbacks = {openBox, waitBox, closeBox};

SOCKETINFO rows[] = {
    {nullptr, "WidgetPointerForIntegrator", "2sendBox(QWidget*)", 0, 1, 0},
    {nullptr, nullptr, "1fakeIntegrator(Integrator*)", 0, 0, 0},
};

const SEGINTERFACES staticDescriptor = {
    nullptr, "ry_askvalue", nullptr, nullptr, &callbacks, rows, 2, 0, 2, nullptr, 0x20,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

} // namespace

AskValue::AskValue() : PluginInterface(staticDescriptor)
{
    descriptor.object = this;
    moduleObject = this;
}

AskValue::~AskValue()
{
    if (moduleObject == this)
        moduleObject = nullptr;
    if (box) {
        disconnect(box, nullptr, this, nullptr);
        delete box;
        box = nullptr;
    }
    finish(0);
}
