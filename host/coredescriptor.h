#pragma once
#include "plugincontract.h"

// The host's own descriptor "vorel11core" with its 24 system rows.
SEGINTERFACES *coreDescriptor();

enum CoreRow {
    CoreRowBusyReport = 10,
    CoreRowBusyAnswer = 11,
};
