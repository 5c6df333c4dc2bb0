#pragma once
// Names of an instance: object name (translated caption, point, number; also the
// pin name of its values) and instance name (segment name, point, number).

#include <QCoreApplication>
#include <QString>

#include "plugincontract.h"

inline QString instanceObjectName(const SEGINTERFACES *d)
{
    const QString caption = d->caption ? QCoreApplication::translate("", d->caption) : QString();
    return caption + QLatin1Char('.') + QString::number(d->instance);
}

inline QString instanceName(const SEGINTERFACES *d)
{
    return QString::fromLatin1(d->segname ? d->segname : "") + QLatin1Char('.') + QString::number(d->instance);
}
