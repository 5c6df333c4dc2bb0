#pragma once
// Texts the console appends: long runs broken into lines.

#include <QByteArray>
#include <QString>

// Longest run of characters the console keeps in one line. Values and program
// texts without line breaks would otherwise grow one paragraph without end, and
// every append to it costs as much as the paragraph is long.
constexpr int kConsoleRunLimit = 1000;

// The text with a line break inserted wherever a run would pass the limit; column
// is the length of the line the text is appended to.
QString breakLongRuns(const QString &text, int column, int limit = kConsoleRunLimit);
