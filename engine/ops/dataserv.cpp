// Segment _dyndataserv: its operations are added here.
#include "ry/ops.h"

void ry_get_dyndataserv(FUNCSEG* out)
{
    *out = FUNCSEG{"_dyndataserv", nullptr, 0, 0};
}
