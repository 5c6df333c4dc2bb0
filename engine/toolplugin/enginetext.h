#pragma once
// Texts crossing between the engine (byte strings) and the toolkit.

#include <QByteArray>
#include <QString>

// A text the engine printed or holds in its tables. File names arrive in the
// locale's encoding, program texts in the national 8-bit encoding: bytes that
// are not valid UTF-8 are read as windows-1251.
QString engineText(const char *bytes);

// A path as the engine's file functions open it.
QByteArray enginePath(const QString &path);
