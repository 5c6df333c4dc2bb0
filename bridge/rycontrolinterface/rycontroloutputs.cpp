// Values leaving the program: emitted on the output signals from the engine's
// run thread; pins named by the program.

#include <QTextCodec>

#include <cstring>

#include "rycontrol.h"
#include "ry/records.h"

bool RyControl::sendToOutput(int output, VALCELL *value)
{
    if (output < 0 || output >= RY_CONTROL_OUTPUTS || !value || !value->type || !value->type->name)
        return false;
    const char *type = value->type->name;
    QVariant v;
    if (std::strcmp(type, "int") == 0)
        v = QVariant(int(value->value.i));
    else if (std::strcmp(type, "uint") == 0)
        v = QVariant(uint(value->value.u));
    else if (std::strcmp(type, "bool") == 0)
        v = QVariant(value->value.u != 0);
    else if (std::strcmp(type, "float") == 0)
        v = QVariant(value->value.f);
    else if (std::strcmp(type, "str") == 0)
        // Texts leave a program with the codec they enter it with.
        v = QVariant(publishedCodec.load()->toUnicode(value->value.s && value->value.s->begin ? value->value.s->begin
                                                                                              : ""));
    else
        return false;
    QString pin;
    {
        const QMutexLocker lock(&publishedMutex);
        pin = publishedPin;
    }
    emit(this->*outputSignals[output])(pin, v);
    return true;
}

int RyControl::indexByName(const char *name, bool output) const
{
    if (!name)
        return -1;
    const QString wanted = publishedCodec.load()->toUnicode(name);
    const QMutexLocker lock(&publishedMutex);
    return int((output ? publishedOutputs : publishedInputs).indexOf(wanted));
}
