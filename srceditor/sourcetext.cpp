/*
 * Converts program text between file bytes and editor text through the source codec, and checks
 * the names the user types.
 */
#include "sourcetext.h"

#include <QCoreApplication>
#include <QTextCodec>

#include "enginetext.h"

QString decodeSource(const QByteArray &bytes)
{
    QString text = sourceTextCodec()->toUnicode(bytes);
    // Only CR LF pairs become LF; a lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QByteArray encodeSource(const QString &text)
{
    QString plain = text;
    // A line broken inside its paragraph (Shift+Return) ends like any other line.
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return sourceBytes(plain);
}

bool isAcceptableName(const QString &name)
{
    // E.g. "a..b", ".x" and "d/x" are refused, while "x.ry" is accepted.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral(".."));
}

QString refusedNameText(const QString &name)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("EditWindow", text); };
    return tr("Недопустимое имя \"") + name +
           tr("\".\nИмя не может быть пустым, начинаться с точки,\nсодержать \"..\" или разделители каталогов.");
}

QString engineWord(const char *bytes) { return engineText(bytes); }
