/*
 * Breaks text into lines of at most limit characters, counting on from the column of the line it
 * is appended to.
 */
#include "consoletext.h"

QString breakLongRuns(const QString &text, int column, int limit)
{
    // Text that fits returns as it is. Example: at column 998 with limit 1000, "abcd" becomes
    // "ab\ncd".
    if (column + text.size() <= limit)
        return text;
    QString out;
    // Room for one break per limit characters, plus one.
    out.reserve(text.size() + text.size() / limit + 1);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            column = 0;
        } else {
            // A surrogate pair stays together on one line.
            if (column >= limit && !c.isLowSurrogate()) {
                out += QLatin1Char('\n');
                column = 0;
            }
            ++column;
        }
        out += c;
    }
    return out;
}
