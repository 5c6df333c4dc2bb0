/*
 * Reads and writes project files as lists of program names, one per line, and removes files by the
 * trash when the desktop offers one.
 */
#include "projectfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

QStringList readProjectFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    QStringList programs;
    if (!*ok)
        return programs;
    // Lines after the first 31 programs are not read at all.
    while (!file.atEnd() && programs.size() < maxProjectPrograms) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Blank lines and lines starting with a backtick do not count toward the limit.
        if (line.isEmpty() || line.startsWith('`'))
            continue;
        QString name = QFile::decodeName(line);
        // The name is cut at the last ".ry": "prog.ry" gives "prog", and a line without ".ry" is
        // kept whole.
        const int at = int(name.lastIndexOf(QStringLiteral(".ry")));
        if (at >= 0)
            name.truncate(at);
        programs << name;
    }
    return programs;
}

bool writeProjectFile(const QString &path, const QStringList &programs)
{
    // QSaveFile writes to a temporary file; the project file is replaced only when commit
    // succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &program : programs)
        file.write(QFile::encodeName(program + QStringLiteral(".ry")) + '\n');
    return file.commit();
}

bool removeToTrash(const QString &path)
{
    // Without the user's data directory Qt would put the trash's "files" and
    // "info" folders into the current directory, beside the programs.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Falls back to plain removal when there is no data location, it cannot be created, or the
    // move fails.
    if (!data.isEmpty() && QDir().mkpath(data) && QFile::moveToTrash(path))
        return true;
    return QFile::remove(path);
}
