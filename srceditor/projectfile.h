#pragma once
// Ry project files (".ryp"): one program a line, its name followed by ".ry",
// in build order, names in the file system's encoding as the engine opens them.

#include <QString>
#include <QStringList>

// The engine builds a project of at most this many programs.
constexpr int maxProjectPrograms = 31;

// The programs of a project; empty lines and comment lines (starting with a
// backtick) are skipped. ok is false when the file cannot be read.
QStringList readProjectFile(const QString &path, bool *ok);
bool writeProjectFile(const QString &path, const QStringList &programs);
// Moves a file to the desktop's trash, or removes it where there is none.
bool removeToTrash(const QString &path);
