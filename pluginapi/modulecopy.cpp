/*
 * Decides whether a module copy still matches its source, and writes a fresh copy when it does
 * not. A copy written here takes the source's modification time, so moduleCopyIsCurrent keeps
 * accepting it until the source's size or time changes.
 */
#include "modulecopy.h"

#include <QFile>
#include <QSaveFile>

bool moduleCopyIsCurrent(const QFileInfo &copy, const QFileInfo &source)
{
    return copy.exists() && copy.size() == source.size() && copy.lastModified() == source.lastModified();
}

bool writeModuleCopy(const QString &sourcePath, const QString &destination)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile copy(destination);
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    // Copies in chunks of up to 64 KiB until read returns no more bytes.
    for (qint64 got; (got = source.read(buffer, sizeof buffer)) > 0;) {
        if (copy.write(buffer, got) != got) {
            copy.cancelWriting();
            return false;
        }
    }
    if (!copy.commit())
        return false;
    // The time first: a read-only source gives a copy that cannot be opened for it afterwards.
    QFile written(destination);
    if (written.open(QIODevice::ReadWrite)) {
        written.setFileTime(QFileInfo(sourcePath).lastModified(), QFileDevice::FileModificationTime);
        written.close();
    }
    written.setPermissions(source.permissions());
    return true;
}
