#include "compilemessage.h"

#include <QStringList>

namespace {

// The caret line copies each tab of the source line before the caret as a tab
// and a space, so that the caret stands under its character on a console.
int caretColumn(const QString &caret)
{
    const int at = int(caret.indexOf(QLatin1Char('^')));
    if (at < 0)
        return at;
    return at - int(caret.left(at).count(QLatin1Char('\t')));
}

// The name that begins at column of the source line, as the compiler reads
// names: up to a separator, a bracket or a quote; a "[" after it opens an index.
QString nameAt(const QString &line, int column)
{
    if (column < 0)
        return QString();
    const QString ends = QStringLiteral("\"(),;[]`{}");
    int end = column;
    while (end < line.size() && !line.at(end).isSpace() && !ends.contains(line.at(end)))
        ++end;
    return line.mid(column, end - column);
}

} // namespace

// The compile error reads "\nIn line #L of file F\nError C: text\n\nsource line\ncaret line\n".
CompileMessage readCompileMessage(const QString &text)
{
    CompileMessage m;
    if (text.startsWith(QStringLiteral("\nIn line #"))) {
        m.kind = CompileMessage::CompileError;
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QString head = lines.value(1).mid(9); // past "In line #"
        const int space = int(head.indexOf(QLatin1Char(' ')));
        m.line = head.left(space < 0 ? head.size() : space).trimmed().toUInt();
        const QString ofFile = QStringLiteral(" of file ");
        const int fileAt = int(head.indexOf(ofFile));
        m.file = fileAt < 0 ? QString() : head.mid(fileAt + ofFile.size());
        const QString errorLine = lines.value(2);
        const int colon = int(errorLine.indexOf(QLatin1Char(':')));
        m.code = errorLine.mid(6, colon < 0 ? -1 : colon - 6).trimmed().toUInt();
        // The caret line closes the text (an error in the first line has no empty line before its source).
        int caretAt = int(lines.size()) - 1;
        while (caretAt > 2 && lines.at(caretAt).isEmpty())
            --caretAt;
        m.column = caretAt > 2 ? caretColumn(lines.at(caretAt)) : -1;
        if (caretAt > 3)
            m.name = nameAt(lines.at(caretAt - 1), m.column);
        return m;
    }
    if (text.contains(QStringLiteral("\nError while"))) {
        m.kind = CompileMessage::SystemError;
        const int open = int(text.indexOf(QLatin1Char('(')));
        const int close = int(text.indexOf(QLatin1Char(')')));
        if (open >= 0 && close > open)
            m.errorNumber = text.mid(open + 1, close - open - 1).toInt();
        const int fileAt = int(text.indexOf(QStringLiteral("File:")));
        m.rest = fileAt < 0 ? QString() : text.mid(fileAt + 6);
        return m;
    }
    if (text.startsWith(QStringLiteral("\nProgram ready to run")))
        m.kind = CompileMessage::Ready;
    else if (text.startsWith(QStringLiteral("Компилятор уже занят")))
        m.kind = CompileMessage::Busy;
    return m;
}
