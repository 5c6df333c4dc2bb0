#pragma once
// Loads the Ry extension libraries of the "ryext" directory into one engine
// module: a numbered copy of a library file another engine already holds,
// binding to the block the library serves, and the library's segment.

#include <QObject>
#include <QString>

#include "plugincontract.h"
#include "ry/records.h"

class dllLoading : public QObject {
    Q_OBJECT

public:
    // Becomes the loader of this engine module until it is deleted.
    dllLoading(QObject *host, SEGINTERFACES *owner, const QString &copiesDirectory);
    ~dllLoading() override;

    TYPDESC *loadTypeDescriptors(int *count);
    FUNCSEG *loadFunctionSegments(int *count);
    bool askHostLibLoaded(const QString &path, SEGINTERFACES *owner);

    // The host's list of all descriptors, read when libraries are bound.
    static InterfaceList *allInterfaces;

private:
    QString usableLibrary(const QString &path, int *copyNumber);
    void *bindingTable(const char *segmentName, int copyNumber);

    QObject *host;
    SEGINTERFACES *owner;
    QString copiesDirectory;
};
