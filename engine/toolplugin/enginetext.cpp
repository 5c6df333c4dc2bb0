/*
 * Converts between engine byte strings and QString. Bytes that are valid UTF-8 go through the
 * translator under the main_stdplugin context, and other bytes go through the source codec. Paths
 * go back to the engine in the local 8-bit encoding.
 */
#include "enginetext.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTextCodec>

#include "programtext.h"

QString engineText(const char *bytes)
{
    // A null engine string becomes an empty QString rather than being read.
    if (!bytes)
        return QString();
    const QByteArray raw(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return QCoreApplication::translate("main_stdplugin", raw.constData());
    return sourceTextCodec()->toUnicode(raw);
}

QByteArray enginePath(const QString &path) { return path.toLocal8Bit(); }
