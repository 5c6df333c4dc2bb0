#pragma once
// Numbered copies of loadable modules (plug-ins and extension libraries), so
// that each user of a module has its own module data.

#include <QFileInfo>
#include <QString>

// A copy made from this source earlier: same size and modification time.
bool moduleCopyIsCurrent(const QFileInfo &copy, const QFileInfo &source);

// Writes the copy beside its place and renames it there, so that a copy that
// another process has loaded is never written into and a failed write leaves
// no half copy behind. The copy takes the source's permissions and time.
bool writeModuleCopy(const QString &sourcePath, const QString &destination);
