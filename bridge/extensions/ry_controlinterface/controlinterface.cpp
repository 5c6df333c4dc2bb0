// ry_controlinterface: the operations send, hasdata, oninput and getinput of
// a program run by a program-running block.

#include <cstring>

#include "controlstate.h"

using namespace control;

namespace {

const char *messages[] = {
    "",
    "Попытка передачи через несуществующий выход",
    "Указанный для приёма вход отсутствует",
    "Стек параметров переполнен, приём по входу невозможен",
    "Передача данного неизвестного типа",
    nullptr,
};
constexpr int noSuchOutput = 1, noSuchInput = 2, unknownType = 4;

bool isText(const VALCELL *cell)
{
    const char *name = ry_cell_type_name(cell);
    return name && std::strcmp(name, "str") == 0;
}

// The pin a str (its name) or a number names; -1 when none.
int pinNumber(const VALCELL *cell, bool output)
{
    if (isText(cell))
        return block.index(ry_cell_text(cell), output ? 1 : 0);
    const uint32_t number = ry_cell_word(cell);
    return number < uint32_t(output ? RY_CONTROL_OUTPUTS : RY_CONTROL_INPUTS) ? int(number) : -1;
}

int sendCell(int output, VALCELL *cell)
{
    if (!(cell->flags & RY_CELL_ARRAY))
        return block.send(output, cell);
    const ARRAY *elements = cell->value.a;
    if (!elements)
        return 1;
    const size_t step = elements->elsize ? elements->elsize : sizeof(VALCELL);
    for (char *p = elements->begin; p + sizeof(VALCELL) <= elements->end; p += step) {
        VALCELL element = *reinterpret_cast<VALCELL *>(p);
        if (!element.type)
            element.type = cell->type;
        element.flags &= ~RY_CELL_ARRAY;
        if (!block.send(output, &element))
            return 0;
    }
    return 1;
}

int send(void *, void **parameters, uint32_t count)
{
    if (!block.send || !block.index)
        return ry_unbound();
    const int output = pinNumber(ry_parameter(parameters, 0), true);
    if (output < 0)
        return ry_fail(messages, noSuchOutput);
    for (int i = 1; i < ry_parameter_count(count); ++i)
        if (!sendCell(output, ry_parameter(parameters, i)))
            return ry_fail(messages, unknownType);
    return 1;
}

int hasdata(void *result, void **, uint32_t)
{
    ry_set_word(result, uint32_t(hasData()));
    return 1;
}

int oninput(void *, void **parameters, uint32_t count)
{
    if (!block.index)
        return ry_unbound();
    const int input = pinNumber(ry_parameter(parameters, 0), false);
    if (input < 0)
        return ry_fail(messages, noSuchInput);
    VALCELL *handler = ry_parameter_count(count) > 1 ? ry_parameter(parameters, 1) : nullptr;
    RY_SLOT_STORE(handlers[input], handler);
    // A value of this run that reached this input before its handler existed
    // and still waits is taken by it too; one left over from an earlier run is not.
    if (handler && block.pause && block.pause(RY_PAUSE_VALUE_WAITING) && lastInput == input)
        ry_post_block(handler);
    return 1;
}

int getinput(void *result, void **parameters, uint32_t count)
{
    setHasData(0);
    if (!block.wait || !block.wake)
        return ry_unbound();
    if (runStopped())
        return 1;
    block.wait();
    if (runStopped())
        return 1; // the stop released the wait; the slot stays taken
    if (!ry_engine.assign(&receivedValue, ry_parameter(parameters, 0))) {
        block.wake();
        return 0; // the engine's own conversion error
    }
    if (ry_parameter_count(count) > 1)
        ry_engine.assign(&senderName, ry_parameter(parameters, 1));
    ry_set_word(result, uint32_t(lastInput));
    block.wake();
    return 1;
}

// Registration rewrites type names in place: every entry has its own lists.
RyTypeRef outputTypes[] = {{"str"}, {"uint"}};
RyTypeRef inputTypes[] = {{"str"}, {"uint"}};
RyTypeRef valueTypes[] = {{"bool"}, {"int"}, {"uint"}, {"float"}, {"str"}};

PARDESC sendParameters[] = {
    {{.list = outputTypes}, 0x40, 0, nullptr, nullptr},
    {{nullptr}, RY_PAR_ARRAY_ALLOWED, 0, nullptr, nullptr},
};
PARDESC oninputParameters[] = {
    {{.list = inputTypes}, 0x40, 0, nullptr, nullptr},
    {{"block"}, 0, 0, nullptr, nullptr},
};
PARDESC getinputParameters[] = {
    {{.list = valueTypes}, 0xA1, 0, nullptr, nullptr},
    {{"str"}, RY_PAR_VARIABLE, 0, nullptr, nullptr},
};

FUNCDESC entries[] = {
    {"send", send, {nullptr}, 1, 32, sendParameters, 0x00, {}, nullptr, nullptr},
    {"hasdata", hasdata, {"bool"}, 0, 0, nullptr, 0x02, {}, nullptr, nullptr},
    {"oninput", oninput, {nullptr}, 1, 2, oninputParameters, 0x08, {}, nullptr, nullptr},
    {"getinput", getinput, {"uint"}, 1, 2, getinputParameters, 0x9A, {}, nullptr, nullptr},
};
FUNCSEG segment = {"rycontrolinterface", entries, 4, 0};

} // namespace

RY_EXTENSION_LIBRARY(segment, block, bind)
