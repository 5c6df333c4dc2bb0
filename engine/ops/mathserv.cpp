// Segment _dynmathserv: its operations are added here.
#include "ry/ops.h"

void ry_get_dynmathserv(FUNCSEG* out)
{
    *out = FUNCSEG{"_dynmathserv", nullptr, 0, 0};
}
