#include "projectfile.h"

#include <QFile>
#include <QSaveFile>

QStringList readProjectFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    QStringList programs;
    if (!*ok)
        return programs;
    while (!file.atEnd() && programs.size() < maxProjectPrograms) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('`'))
            continue;
        QString name = QFile::decodeName(line);
        const int at = int(name.lastIndexOf(QStringLiteral(".ry")));
        if (at >= 0)
            name.truncate(at);
        programs << name;
    }
    return programs;
}

bool writeProjectFile(const QString &path, const QStringList &programs)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &program : programs)
        file.write(QFile::encodeName(program + QStringLiteral(".ry")) + '\n');
    return file.commit();
}

bool removeToTrash(const QString &path) { return QFile::moveToTrash(path) || QFile::remove(path); }
