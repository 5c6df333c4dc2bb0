// ry_askvalue: the operation "message" (text, icon, buttons, default button,
// informative text, detailed text, time-out in seconds), which shows a message
// box through the message-box block bound to the library and returns the
// button chosen, 0 when the box closed by its time-out or by a stop.

#include "ryextframe.h"

namespace {

RyAskValueTable askValue;

// How often the waiting program looks at the engine's stop flag, in ms.
constexpr uint32_t stopPoll = 50;

uint32_t wordOr(void **parameters, int count, int i, uint32_t absent)
{
    return i < count ? ry_cell_word(ry_parameter(parameters, i)) : absent;
}

const char *textOr(void **parameters, int count, int i)
{
    return i < count ? ry_cell_text(ry_parameter(parameters, i)) : "";
}

int message(void *result, void **parameters, uint32_t countWord)
{
    if (!askValue.open || !askValue.wait || !askValue.close)
        return ry_unbound();
    const int count = ry_parameter_count(countWord);
    uint32_t answer = 0;
    if (askValue.open(wordOr(parameters, count, 1, 0), textOr(parameters, count, 0), textOr(parameters, count, 4),
                      textOr(parameters, count, 5), wordOr(parameters, count, 2, 0x400),
                      wordOr(parameters, count, 3, 0), wordOr(parameters, count, 6, 0x7FFFFFFF))) {
        bool closing = false;
        while (!askValue.wait(stopPoll, &answer)) {
            if (!closing && ry_stop_requested()) {
                askValue.close();
                closing = true;
            }
        }
        if (closing)
            answer = 0;
    }
    ry_set_word(result, answer);
    return 1;
}

PARDESC parameters[] = {
    {{"str"}, 0, 0, nullptr, nullptr},  {{"uint"}, 0, 0, nullptr, nullptr}, {{"uint"}, 0, 0, nullptr, nullptr},
    {{"uint"}, 0, 0, nullptr, nullptr}, {{"str"}, 0, 0, nullptr, nullptr},  {{"str"}, 0, 0, nullptr, nullptr},
    {{"uint"}, 0, 0, nullptr, nullptr},
};

FUNCDESC entries[] = {
    {"message", message, {"uint"}, 1, 7, parameters, RY_OP_VALUE | RY_OP_VARCOUNT | RY_OP_DROPPABLE, {}, nullptr,
     nullptr},
};
FUNCSEG segment = {"ry_askvalue", entries, 1, 0};

} // namespace

RY_EXTENSION_LIBRARY(segment, askValue, nullptr)
