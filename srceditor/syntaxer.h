#pragma once
// Colouring of Ry sources: operation and literal names of the engine,
// numbers, strings, brackets between words, line and block comments.

#include <QHash>
#include <QRegExp>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

struct HighlightingRule {
    QRegExp pattern;
    QTextCharFormat format;
};

class Syntaxer : public QSyntaxHighlighter {
    Q_OBJECT

public:
    Syntaxer(QObject *parent, const QStringList &operations, const QStringList &literals);

    // The regular expression each name is coloured by.
    static QString operationPattern(const QString &name);
    static QString literalPattern(const QString &name);
    // Patterns of the rules after the names, in the order they are applied.
    static QStringList fixedPatterns();

    QVector<HighlightingRule> highlightingRules;
    QRegExp commentExpression;
    QTextCharFormat operationFormat;
    QTextCharFormat literalFormat;
    QTextCharFormat numberFormat;
    QTextCharFormat quotationFormat;
    QTextCharFormat bracketFormat;
    QTextCharFormat commentFormat;

protected:
    void highlightBlock(const QString &text) override;

private:
    // The names of one format. Most names are whole words or plain texts and
    // are found without a regular expression; the same places are coloured.
    struct NameGroup {
        QHash<QString, bool> words; // matched as whole words
        QStringList bounded;        // other plain texts between word boundaries
        QStringList texts;          // matched anywhere
        QVector<QRegExp> patterns;  // the rest, by their own expression
        QTextCharFormat format;
        void add(const QString &name, bool boundaries);
    };
    void colourNames(const QString &text, const NameGroup &group);
    void colourRule(const QString &text, const QRegExp &rule, const QTextCharFormat &format);

    NameGroup operationNames, literalNames;
};
