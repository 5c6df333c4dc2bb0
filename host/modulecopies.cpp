// Numbered copies of plug-in modules, so that each instance has its own module data.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include "mainwindow.h"
#include "messages.h"
#include "modulecopy.h"

namespace {

// The module the pattern names rather than a namesake: X.so before X.extra.so.
QString moduleMatching(const QString &pattern, const QString &directoryPath)
{
    // The base name of the pattern, e.g. "X.*" gives "X". Then "X.so" matches, but "X.extra.so"
    // has base "X.extra" and is passed over.
    const QString base = QFileInfo(pattern).completeBaseName();
    const QDir directory(directoryPath);
    const QStringList names = directory.entryList(QStringList{pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        if (QFileInfo(name).completeBaseName() == base && QLibrary::isLibrary(directory.absoluteFilePath(name)))
            return directory.absoluteFilePath(name);
    // No file with exactly that base name is a library: take the first library in name order that
    // matches the pattern, or an empty string.
    return MainWindow::findLibrary(pattern, directory);
}

} // namespace

QString MainWindow::copyPluginModule(const QString &sourceDirectory, const QString &destinationDirectory,
                                     const QString &pattern, uint n)
{
    // A directory name that is given but cannot be created returns the pattern unchanged rather
    // than an empty string.
    if (destinationDirectory.isEmpty() ||
        (!QDir(destinationDirectory).exists() && !QDir().mkpath(destinationDirectory))) {
        showMessage(MessageKind::Critical, this, tr("Ошибка!"),
                    tr("Не удалось создать необходимый каталог\n\n") + destinationDirectory +
                        tr("\n\nбез него нормальная работа невозможна."));
        // An empty directory would be the current one: no copy there.
        return destinationDirectory.isEmpty() ? QString() : pattern;
    }
    const QString sourcePath = moduleMatching(pattern, sourceDirectory);
    const QFileInfo patternInfo(pattern);
    // The copy's name pattern puts the number before the suffix, e.g. "X.*" with n = 2 gives
    // "X.2.*", which is still a wildcard pattern.
    const QString copyPattern = patternInfo.completeBaseName() + QLatin1Char('.') + QString::number(n) +
                                QLatin1Char('.') + patternInfo.suffix();

    const QString existing = findLibraryIn(copyPattern, destinationDirectory);
    const QFileInfo source(sourcePath);
    // An existing copy is reused when there is no source module to compare it with, or when
    // moduleCopyIsCurrent accepts it against the source.
    if (!existing.isEmpty() && (sourcePath.isEmpty() || moduleCopyIsCurrent(QFileInfo(existing), source)))
        return copyPattern;

    // The new copy is named after the real source file, e.g. "X.so" with n = 2 gives "X.2.so".
    // Without a source, the existing path is used, which may be empty.
    const QString destination =
        sourcePath.isEmpty()
            ? existing
            : QDir(destinationDirectory)
                  .filePath(source.completeBaseName() + QLatin1Char('.') + QString::number(n) +
                            QLatin1Char('.') + source.suffix());
    if (sourcePath.isEmpty() || !writeModuleCopy(sourcePath, destination)) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"),
                    tr("Ошибка при создании временного файла.\n\n") +
                        (destination.isEmpty() ? QDir(destinationDirectory).filePath(copyPattern) : destination) +
                        tr("\n\nТребуемая операция не выполнима."));
        return QString();
    }
    // The wildcard pattern is returned, not the file path; the caller resolves it with
    // findLibraryIn in the same directory.
    return copyPattern;
}

QString MainWindow::findLibrary(const QString &pattern, const QDir &directory)
{
    // Names are matched case-insensitively in name order, and the first file that
    // QLibrary::isLibrary accepts for this platform wins.
    const QStringList names = directory.entryList(QStringList{pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = directory.absoluteFilePath(name);
        if (QLibrary::isLibrary(path))
            return path;
    }
    return QString();
}

QString MainWindow::findLibraryIn(const QString &pattern, const QString &directoryPath)
{
    return findLibrary(pattern, QDir(directoryPath));
}
