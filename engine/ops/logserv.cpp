// Segment _dynlogserv: its operations are added here.
#include "ry/ops.h"

void ry_get_dynlogserv(FUNCSEG* out)
{
    *out = FUNCSEG{"_dynlogserv", nullptr, 0, 0};
}
