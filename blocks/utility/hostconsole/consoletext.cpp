#include "consoletext.h"

#include <QStringDecoder>
#include <QTextCodec>

QString breakLongRuns(const QString &text, int column, int limit)
{
    if (column + text.size() <= limit)
        return text;
    QString out;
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

QString programText(const QByteArray &bytes, const QByteArray &nationalCodec)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QTextCodec *codec = nationalCodec.isEmpty() ? nullptr : QTextCodec::codecForName(nationalCodec);
    // On a UTF-8 system the national codec is UTF-8 itself, which has just
    // failed: such bytes come from a source in the sources' windows-1251.
    if (!codec || codec->mibEnum() == 106)
        codec = QTextCodec::codecForName("windows-1251");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}
