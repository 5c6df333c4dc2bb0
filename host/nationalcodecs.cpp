/*
 * Builds a sorted list of the system's codec names without repeats, and maps a stored index in
 * that list to a codec name, falling back to windows-1251.
 */
#include "nationalcodecs.h"

#include <QTextCodec>
#include <algorithm>

QStringList nationalCodecNames()
{
    QStringList names;
    for (const QByteArray &n : QTextCodec::availableCodecs())
        names.append(QString::fromLatin1(n.constData())); // up to the first zero byte
    std::sort(names.begin(), names.end());
    // std::unique drops only adjacent repeats, which is why the list is sorted first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

int defaultNationalCodecIndex(const QStringList &names)
{
    const int locale = int(names.indexOf(QString::fromLatin1(QTextCodec::codecForLocale()->name())));
    return locale >= 0 ? locale : int(names.indexOf(QStringLiteral("windows-1251")));
}

QByteArray nationalCodecAt(const QStringList &names, int index)
{
    if (index < 0 || index >= names.size())
        return QByteArrayLiteral("windows-1251");
    return names.at(index).toLocal8Bit();
}
