/*
 * Picks the codec that program texts are decoded and encoded with: windows-1251 by default, or a
 * named national codec that passes the single-byte probe. The choice is cached per name.
 * programWord turns engine or program bytes into display text.
 */
#include "programtext.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QTextCodec>

#include "plugincontract.h"

namespace {

// Every byte above 127 followed by a letter decodes to one character and the
// letter, and most such bytes stand for a character: a multi-byte codec joins
// the two bytes or refuses the lone byte (UTF-8 refuses them all).
bool isSingleByte(QTextCodec *codec)
{
    int undefined = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char pair[2] = {char(b), 'A'};
        const QString text = codec->toUnicode(pair, 2);
        // A codec that swallows the 'A', or that yields more or fewer than two characters, is
        // treated as multi-byte.
        if (text.size() != 2 || text.at(1) != QLatin1Char('A'))
            return false;
        if (text.at(0) == QChar::ReplacementCharacter)
            ++undefined;
    }
    // At least half of the 128 high bytes must decode to a real character.
    return undefined < 64;
}

bool isAscii(const char *bytes)
{
    for (const char *c = bytes; *c; ++c)
        if (uchar(*c) > 127)
            return false;
    return true;
}

} // namespace

QTextCodec *sourceTextCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1251");
    return codec;
}

QByteArray sourceBytes(const QString &text) { return sourceTextCodec()->fromUnicode(text); }

QString unencodableCharacters(const QString &text)
{
    QString found;
    for (const QChar c : text) {
        // found holds each character once, so the result lists distinct characters in the order
        // they first appear.
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || found.contains(c))
            continue;
        if (!sourceTextCodec()->canEncode(c))
            found.append(c);
    }
    return found;
}

QTextCodec *programTextCodec(const QByteArray &nationalCodec)
{
    static QMutex lock;
    static QHash<QByteArray, QTextCodec *> chosen;
    const QMutexLocker locker(&lock);
    auto found = chosen.constFind(nationalCodec);
    // Each name is probed only once, empty and rejected names included; later calls return the
    // cached codec.
    if (found != chosen.constEnd())
        return *found;
    QTextCodec *codec = nationalCodec.isEmpty() ? nullptr : QTextCodec::codecForName(nationalCodec);
    if (!codec || !isSingleByte(codec))
        codec = sourceTextCodec();
    chosen.insert(nationalCodec, codec);
    return codec;
}

QTextCodec *programTextCodecOf(const SEGINTERFACES *owner)
{
    // A null owner, or an owner object that is not a PluginInterface, gives an empty name and so
    // windows-1251.
    const PluginInterface *block = owner ? qobject_cast<PluginInterface *>(owner->object) : nullptr;
    return programTextCodec(block ? block->codecName : QByteArray());
}

QString programWord(const char *context, const char *bytes, QTextCodec *codec)
{
    if (!bytes)
        return QString();
    if (isAscii(bytes))
        return QCoreApplication::translate(context, bytes);
    return (codec ? codec : sourceTextCodec())->toUnicode(bytes);
}
