/*
 * Routes the console callbacks in the table to signals of the most recently constructed RyUIext,
 * held in a file-wide pointer, and each callback does nothing while that pointer is unset. The
 * descriptor hands over the table and three rows tying names to those signals.
 */
#include "ryuiext.h"

#include "ry/callbacks.h"

namespace {

RyUIext *moduleObject = nullptr;

void setColor(int rgb)
{
    if (moduleObject)
        emit moduleObject->_setColor(rgb);
}

void clearText()
{
    if (moduleObject)
        emit moduleObject->_clearText();
}

void putText(const char *text)
{
    // A null text is sent as an empty array instead.
    if (moduleObject)
        emit moduleObject->_msgToText(QByteArray(text ? text : ""));
}

RyConsoleTable callbacks = {setColor, clearText, putText};

SOCKETINFO rows[] = {
    {nullptr, "putsConsoleOutputQByteArray", "2_msgToText(QByteArray)", 0, 0, 0},
    {nullptr, "clearConsoleOutputVoid", "2_clearText()", 0, 0, 0},
    {nullptr, "setcolorConsoleOutputInt", "2_setColor(int)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    nullptr, "ryhostconsole", nullptr, nullptr, &callbacks, rows, 3, 0, 2, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

} // namespace

RyUIext::RyUIext() : PluginInterface(staticDescriptor) { moduleObject = this; }

RyUIext::~RyUIext()
{
    // Clears the pointer only if no later instance has replaced it.
    if (moduleObject == this)
        moduleObject = nullptr;
}
