// Segment _dynintserv: its operations are added here.
#include "ry/ops.h"

void ry_get_dynintserv(FUNCSEG* out)
{
    *out = FUNCSEG{"_dynintserv", nullptr, 0, 0};
}
