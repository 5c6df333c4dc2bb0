/*
 * Colours text by applying, one after another, a rule for each operation name, each literal name
 * and each fixed pattern, with the formats taken from a Syntaxer that only lends them.
 * highlightBlock first runs every rule over the block, so a later rule's format wins where matches
 * overlap. It then paints backquote spans in the comment format, passing an unclosed span on to
 * the next block through block state 1.
 */
#pragma once
// The colouring rules applied one by one, each name by its own expression,
// for comparison with the editor's highlighter.

#include <QRegExp>
#include <QSyntaxHighlighter>

#include "syntaxer.h"

class RuleByRule : public QSyntaxHighlighter {
public:
    // The Syntaxer gets no document and no names; only its format fields are read.
    RuleByRule(QTextDocument *document, const QStringList &operations, const QStringList &literals)
        : QSyntaxHighlighter(document), reference(nullptr, {}, {})
    {
        for (const QString &name : operations)
            rules.append({QRegExp(Syntaxer::operationPattern(name)), reference.operationFormat});
        for (const QString &name : literals)
            rules.append({QRegExp(Syntaxer::literalPattern(name)), reference.literalFormat});
        // The fixed patterns take these formats by position: the first is coloured as a number,
        // the second as a quotation, then bracket, then comment.
        const QTextCharFormat formats[] = {reference.numberFormat, reference.quotationFormat, reference.bracketFormat,
                                           reference.commentFormat};
        const QStringList fixed = Syntaxer::fixedPatterns();
        for (int i = 0; i < fixed.size(); ++i)
            rules.append({QRegExp(fixed.at(i)), formats[i]});
    }

protected:
    void highlightBlock(const QString &text) override
    {
        for (const HighlightingRule &rule : std::as_const(rules)) {
            QRegExp expression(rule.pattern);
            int index = expression.indexIn(text);
            while (index >= 0) {
                const int length = expression.matchedLength();
                // A zero-length match would leave index unchanged and loop for ever, so the rule
                // stops there.
                if (length <= 0)
                    break;
                setFormat(index, length, rule.format);
                index = expression.indexIn(text, index + length);
            }
        }
        setCurrentBlockState(0);
        int start = 0, end = 0;
        // State 1 means the block before ended inside an open span, so this block is coloured from
        // column 0 up to its first backquote.
        if (previousBlockState() == 1) {
            end = int(text.indexOf('`'));
        } else {
            start = int(text.indexOf('`'));
            if (start < 0)
                return;
            end = int(text.indexOf('`', start + 1));
        }
        for (;;) {
            // For "a `b` c" start is 2 and end is 4, giving length 3 over both backquotes; with no
            // closing one the span runs to the end of the line.
            int length = end >= 0 ? end - start + 1 : int(text.size()) - start;
            if (end < 0)
                setCurrentBlockState(1);
            setFormat(start, length, reference.commentFormat);
            if (end < 0)
                return;
            start = int(text.indexOf('`', start + length));
            if (start < 0)
                return;
            end = int(text.indexOf('`', start + 1));
        }
    }

private:
    Syntaxer reference;
    QVector<HighlightingRule> rules;
};

