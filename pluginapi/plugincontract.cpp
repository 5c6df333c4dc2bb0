/*
 * Gives each block object its own copy of a module's descriptor. The struct is copied field by
 * field and the socket rows are duplicated into a heap table that this object frees. The strings
 * and the other pointers stay shared with the module.
 */
#include "plugincontract.h"

#include <cstdlib>
#include <cstring>

PluginInterface::PluginInterface(const SEGINTERFACES &staticDescriptor) { copyDescriptor(staticDescriptor); }

PluginInterface::~PluginInterface()
{
    if (descriptor.sockets)
        std::free(descriptor.sockets);
    descriptor.sockets = nullptr;
}

void PluginInterface::copyDescriptor(const SEGINTERFACES &staticDescriptor)
{
    if (descriptor.sockets)
        std::free(descriptor.sockets);
    descriptor = staticDescriptor;
    descriptor.sockets = nullptr;
    // If calloc fails, the table stays null and the count is zeroed below.
    if (staticDescriptor.sockets && staticDescriptor.socketCount) {
        auto *rows = static_cast<SOCKETINFO *>(std::calloc(staticDescriptor.socketCount, sizeof(SOCKETINFO)));
        if (rows)
            std::memcpy(rows, staticDescriptor.sockets, staticDescriptor.socketCount * sizeof(SOCKETINFO));
        descriptor.sockets = rows;
    }
    // Everyone walks socketCount rows: without a table there are none.
    if (!descriptor.sockets)
        descriptor.socketCount = 0;
}

SettingsList PluginInterface::exchangeSettings(SettingsList list, QString *, QString *) { return list; }
