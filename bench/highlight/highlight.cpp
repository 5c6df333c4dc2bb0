// Colouring a 10,000-line Ry source with the real engine's operation and
// literal tables, and one keystroke at line 1; the editor's highlighter beside
// the rules applied one by one.

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

#include "enginewords.h"
#include "rulebyrule.h"
#include "textedit.h"

namespace {

QString source(const QStringList &operations, int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        const QString &op = operations.at(i % operations.size());
        switch (i % 5) {
        case 0: text += QString("int n%1 %2;\n").arg(i).arg(i); break;
        case 1: text += QString("%1 n%2 \"text %2\" (n%2 + 1.5e3);\n").arg(op).arg(i - 1); break;
        case 2: text += QString("if (n%1 > 10) { puts \"big\"; }  `` %2\n").arg(i - 2).arg(op); break;
        case 3: text += QString("` note about %1 `\n").arg(op); break;
        default: text += QString("loop { n%1 = (n%1 - 1); %2; }\n").arg(i - 4).arg(op); break;
        }
    }
    return text;
}

// Taken by value; for five runs index 2 is the median, for a single value index 0, and for two
// backtick times index 1, the larger.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

struct Figures {
    double wholeMs, keystrokeMs, backtickMs;
};

// H must take (parent, operations, literals). Each run builds a fresh document and highlighter, so
// each whole-file time starts from an uncoloured text.
template <typename H> Figures measure(const QString &text, const QStringList &ops, const QStringList &lits, int runs)
{
    QList<double> whole, keys, backticks;
    for (int r = 0; r < runs; ++r) {
        QTextDocument doc(text);
        // Laid out as in a code widget: only a laid-out document reports its edits.
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        H highlighter(nullptr, ops, lits);
        QElapsedTimer clock;
        clock.start();
        // The first colouring runs from the event loop, as in the editor.
        highlighter.setDocument(&doc);
        // Lets the colouring queued by setDocument run, so the whole-file time includes it.
        QCoreApplication::processEvents();
        whole << clock.nsecsElapsed() / 1e6;
        QTextCursor at(&doc);
        for (int k = 0; k < 50; ++k) {
            clock.restart();
            // QSyntaxHighlighter re-colours on the document's change signal inside this call, so
            // the time includes the re-colouring.
            at.insertText(QStringLiteral("x"));
            keys << clock.nsecsElapsed() / 1e6;
        }
        // A backtick opens a block comment: every line after it changes state.
        for (int k = 0; k < 2; ++k) {
            clock.restart();
            at.insertText(QStringLiteral("`"));
            backticks << clock.nsecsElapsed() / 1e6;
        }
    }
    return {median(whole), median(keys), median(backticks)};
}

// Adapts RuleByRule to the constructor measure expects; the parent argument is ignored and nullptr
// passed.
class Reference : public RuleByRule {
public:
    Reference(QObject *, const QStringList &ops, const QStringList &lits) : RuleByRule(nullptr, ops, lits) {}
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TextEdit plugin;
    EngineWords engine(plugin.window, QStringLiteral(VOREL_APP_DIR "/RY_STD.so"));
    // Without the engine's tables there are no names to colour, so the benchmark stops with 1.
    if (!engine.loaded) {
        std::fprintf(stderr, "RY_STD.so gave no tables\n");
        return 1;
    }
    const QString text = source(engine.operations, 10000);
    std::printf("source: 10000 lines, %d operation names, %d literal names\n", int(engine.operations.size()),
                int(engine.literals.size()));
    // The editor is measured over five runs, the reference once, so its keystroke figure is the
    // median of 50 and its backtick figure the larger of two.
    const Figures editor = measure<Syntaxer>(text, engine.operations, engine.literals, 5);
    const Figures rules = measure<Reference>(text, engine.operations, engine.literals, 1);
    std::printf("%-28s %12s %14s %17s\n", "", "whole file", "keystroke l.1", "backtick at l.1");
    std::printf("%-28s %9.1f ms %11.3f ms %14.1f ms\n", "editor highlighter", editor.wholeMs, editor.keystrokeMs,
                editor.backtickMs);
    std::printf("%-28s %9.1f ms %11.3f ms %14.1f ms\n", "rules one by one (reference)", rules.wholeMs,
                rules.keystrokeMs, rules.backtickMs);
    // The target row has no backtick column.
    std::printf("%-28s %9.1f ms %11.3f ms\n", "target", 100.0, 5.0);
    return 0;
}
