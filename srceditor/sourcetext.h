#pragma once
// Ry source files as bytes: windows-1251 text, CR LF or LF line ends on
// reading, LF between lines and none after the last on writing.

#include <QByteArray>
#include <QString>

#include "programtext.h"

QString decodeSource(const QByteArray &bytes);
QByteArray encodeSource(const QString &text);
// A name the user typed for a program or project: not empty, no path
// separator, no "..", no leading point.
bool isAcceptableName(const QString &name);
// The message that refuses such a name.
QString refusedNameText(const QString &name);
// Text from the engine (operation and literal names, C library texts):
// windows-1251 bytes unless they are valid UTF-8.
QString engineWord(const char *bytes);
