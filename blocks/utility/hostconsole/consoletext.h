#pragma once
// Texts the console appends: program bytes decoded, long runs broken into lines.

#include <QByteArray>
#include <QString>

// Longest run of characters the console keeps in one line. Values and program
// texts without line breaks would otherwise grow one paragraph without end, and
// every append to it costs as much as the paragraph is long.
constexpr int kConsoleRunLimit = 1000;

// The text with a line break inserted wherever a run would pass the limit; column
// is the length of the line the text is appended to.
QString breakLongRuns(const QString &text, int column, int limit = kConsoleRunLimit);

// Console text of a program: UTF-8 when the bytes are valid UTF-8, else the
// national 8-bit encoding that Ry sources are written in (windows-1251 unless the
// core settings name another).
QString programText(const QByteArray &bytes, const QByteArray &nationalCodec);
