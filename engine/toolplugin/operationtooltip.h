#pragma once
// The Russian tool tip of an operation of the engine's operation table.

#include <QString>

// Empty when no operation (other than the str conversion) has the name or display name.
QString operationToolTip(const QString &name);
