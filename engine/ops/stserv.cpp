// Segment _dynstserv: its operations are added here.
#include "ry/ops.h"

void ry_get_dynstserv(FUNCSEG* out)
{
    *out = FUNCSEG{"_dynstserv", nullptr, 0, 0};
}
