/*
 * Colours one block at a time in a fixed order, each later format overwriting an earlier one:
 * operation names, literal names, the number, string, bracket and line-comment patterns, and last
 * the backtick block comments, which carry across blocks through block state 1. At construction
 * each name is sorted into a NameGroup. Whole words go to a hash and other plain texts to lists
 * searched with QString. Names holding expression characters become regular expressions, used
 * unescaped.
 */
#include "syntaxer.h"

namespace {

// The word characters of the expressions' word boundary.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); }

// Such a name goes into its expression unescaped, so it keeps its expression meaning and cannot be
// searched as plain text.
bool hasExpressionCharacter(const QString &name)
{
    static const QString special = QStringLiteral("\\^$.[]|()?*+{}");
    for (const QChar c : name)
        if (special.contains(c))
            return true;
    return false;
}

QTextCharFormat coloured(Qt::GlobalColor colour, bool bold)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

} // namespace

QString Syntaxer::operationPattern(const QString &name)
{
    // Names holding any of % | & = _ / < > ~ ' get no word boundaries; e.g. "<=" gives "(<=)"
    // while "print" gives "\b(print)\b".
    static const QRegExp unbounded(QStringLiteral("([%|&|=|_|/|<|>|~|'])"));
    if (unbounded.indexIn(name) >= 0)
        return QStringLiteral("(") + name + QStringLiteral(")");
    return literalPattern(name);
}

QString Syntaxer::literalPattern(const QString &name) { return QStringLiteral("\\b(") + name + QStringLiteral(")\\b"); }

QStringList Syntaxer::fixedPatterns()
{
    // Number, string, bracket and line-comment patterns, paired by index with the four formats in
    // the constructor. The string runs from the first to the last quote on a line, and the comment
    // from a double backtick to the line end.
    return {QStringLiteral("\\b[-+]?(?:\\b[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+\\b)(?:[eE][-+]?[0-9]+\\b)?\\b"),
            QStringLiteral("\".*\""), QStringLiteral("\\b[{()}]\\b"), QStringLiteral("``[^\n]*")};
}

void Syntaxer::NameGroup::add(const QString &name, bool boundaries)
{
    // An empty name, or one with expression characters, goes to the expression branch below; a
    // duplicate name is kept once.
    if (!name.isEmpty() && !hasExpressionCharacter(name)) {
        if (!boundaries) {
            if (!texts.contains(name))
                texts.append(name);
            return;
        }
        if (std::all_of(name.begin(), name.end(), isWordCharacter))
            words.insert(name, true);
        else if (!bounded.contains(name))
            bounded.append(name);
        return;
    }
    const QRegExp pattern(boundaries ? literalPattern(name) : QStringLiteral("(") + name + QStringLiteral(")"));
    // An expression that does not compile never matches.
    if (pattern.isValid())
        patterns.append(pattern);
}

Syntaxer::Syntaxer(QObject *parent, const QStringList &operations, const QStringList &literals)
    : QSyntaxHighlighter(parent)
{
    operationFormat = coloured(Qt::red, true);
    literalFormat = coloured(Qt::blue, false);
    numberFormat = coloured(Qt::blue, false);
    quotationFormat = coloured(Qt::darkGreen, false);
    bracketFormat = coloured(Qt::magenta, true);
    commentFormat = coloured(Qt::gray, false);

    operationNames.format = operationFormat;
    // An operation is bounded exactly when its pattern starts with \b.
    for (const QString &name : operations)
        operationNames.add(name, operationPattern(name).startsWith(QLatin1Char('\\')));
    literalNames.format = literalFormat;
    for (const QString &name : literals)
        literalNames.add(name, true);

    const QStringList fixed = fixedPatterns();
    const QTextCharFormat formats[] = {numberFormat, quotationFormat, bracketFormat, commentFormat};
    for (int i = 0; i < fixed.size(); ++i)
        highlightingRules.append({QRegExp(fixed.at(i)), formats[i]});
    commentExpression = QRegExp(QStringLiteral("`"));
}

void Syntaxer::colourRule(const QString &text, const QRegExp &rule, const QTextCharFormat &format)
{
    // The expression keeps its last match; one search runs at a time, in the GUI thread.
    int index = rule.indexIn(text);
    while (index >= 0) {
        const int length = rule.matchedLength();
        // A zero-length match would be found again at the same index forever, so the loop stops.
        if (length <= 0)
            return;
        setFormat(index, length, format);
        index = rule.indexIn(text, index + length);
    }
}

// Every name of a group gives the same format, so the order among them does not matter.
void Syntaxer::colourNames(const QString &text, const NameGroup &group)
{
    // Scans each maximal run of word characters and looks it up, which finds what \b(name)\b finds
    // for names made only of word characters.
    if (!group.words.isEmpty()) {
        // One buffer for the tokens: the lookup neither allocates nor reads outside a string of its own.
        QString token;
        token.reserve(64);
        const int n = int(text.size());
        for (int i = 0; i < n;) {
            if (!isWordCharacter(text.at(i))) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < n && isWordCharacter(text.at(end)))
                ++end;
            token.setUnicode(text.constData() + i, end - i);
            if (group.words.contains(token))
                setFormat(i, end - i, group.format);
            i = end;
        }
    }
    // A word boundary lies between a word character and any other character or an end.
    const auto wordAt = [&text](int i) { return i >= 0 && i < text.size() && isWordCharacter(text.at(i)); };
    for (const QString &name : group.bounded) {
        const int length = int(name.size());
        for (int at = int(text.indexOf(name)); at >= 0;) {
            // A match counts when both its ends are word boundaries; the search then resumes after
            // it, otherwise one character on. E.g. "-x" matches in "y-x" but not in "--x", where
            // no boundary lies before it.
            if (wordAt(at - 1) != wordAt(at) && wordAt(at + length - 1) != wordAt(at + length)) {
                setFormat(at, length, group.format);
                at = int(text.indexOf(name, at + length));
            } else {
                at = int(text.indexOf(name, at + 1));
            }
        }
    }
    for (const QString &name : group.texts)
        for (int at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size()))
            setFormat(at, int(name.size()), group.format);
    for (const QRegExp &pattern : group.patterns)
        colourRule(text, pattern, group.format);
}

void Syntaxer::highlightBlock(const QString &text)
{
    colourNames(text, operationNames);
    colourNames(text, literalNames);
    for (const HighlightingRule &rule : std::as_const(highlightingRules))
        colourRule(text, rule.pattern, rule.format);

    // State 1 means the block ends inside an open backtick comment. A continued comment starts at
    // 0 and ends at the first backtick, and the colour includes the closing backtick. E.g. "a `b`
    // c `d" after state 0 colours "`b`" at 2 to 4, then 8 to the end, and sets state 1.
    setCurrentBlockState(0);
    int start = 0;
    int end = 0;
    if (previousBlockState() == 1) {
        end = commentExpression.indexIn(text, 0);
    } else {
        start = commentExpression.indexIn(text);
        if (start < 0)
            return;
        end = commentExpression.indexIn(text, start + 1);
    }
    for (;;) {
        int length = 0;
        if (end >= 0) {
            length = end - start + 1;
        } else {
            setCurrentBlockState(1);
            length = int(text.size()) - start;
        }
        setFormat(start, length, commentFormat);
        if (end < 0)
            return;
        start = commentExpression.indexIn(text, start + length);
        if (start < 0)
            return;
        end = commentExpression.indexIn(text, start + 1);
    }
}
