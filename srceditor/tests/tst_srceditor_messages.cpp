// The compiler's texts read and shown, the console, the cursor history and
// the colouring of sources.

#include <QRegExp>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>
#include <cstring>

#include "compilemessage.h"
#include "editorfixture.h"
#include "enginewords.h"
#include "ryerrortexts.h"
#include "rulebyrule.h"
#include "syntaxer.h"

namespace {

// One letter per character: o operation, l literal or number (blue), s string,
// b bracket, c comment, . none.
QString colours(const QTextBlock &block)
{
    // Every character starts as '.', so characters no format range covers stay '.' in the result.
    QString out(block.text().size(), '.');
    // The ranges come from the highlighter's layout; where ranges overlap, the later one in the
    // list overwrites the letters of the earlier.
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        const QColor c = r.format.foreground().color();
        // A colour outside the five maps to '?', so an unexpected colour makes the comparison with
        // an expected string fail instead of passing.
        const QChar letter = c == QColor(Qt::red)       ? 'o'
                             : c == QColor(Qt::blue)     ? 'l'
                             : c == QColor(Qt::darkGreen) ? 's'
                             : c == QColor(Qt::magenta)  ? 'b'
                             : c == QColor(Qt::gray)     ? 'c'
                                                         : '?';
        // The bound on out.size() keeps a range that runs past the text's end from writing beyond
        // the string.
        for (int i = r.start; i < r.start + r.length && i < out.size(); ++i)
            out[i] = letter;
    }
    return out;
}

// Per character: colour and weight.
QList<std::pair<QRgb, int>> formatsOf(const QTextBlock &block)
{
    // Unformatted characters hold {0, 0}, so two blocks compare equal only if the same characters
    // carry a format with the same colour and weight.
    QList<std::pair<QRgb, int>> out(block.text().size(), {0, 0});
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        for (int i = r.start; i < r.start + r.length && i < out.size(); ++i)
            out[i] = {r.format.foreground().color().rgb(), r.format.fontWeight()};
    return out;
}

} // namespace

// Qt Test runs each private slot as a case, and each slot ending in _data gives the rows for the
// slot of the same name.
class TstSrcEditorMessages : public QObject {
    Q_OBJECT

private slots:
    void readsEngineTexts_data();
    void readsEngineTexts();
    void compileErrorMarksItsProgram();
    void compileErrorOfAnUnknownProgramAsks();
    void systemErrorSuccessAndProgress();
    void consoleNewestLineRedAndBounded();
    void history();
    void colouring_data();
    void colouring();
    void blockCommentsSpanLines();
    void tokenLookupColoursAsTheRules();
};

// Each row is one text from the engine and the fields readCompileMessage should give; for the tab
// row the caret line holds 8 characters before the caret against column 6 of "\t\tx = nosuch;",
// one extra per tab.
void TstSrcEditorMessages::readsEngineTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("line");
    QTest::addColumn<QString>("file");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name"); // the name at the caret
    // In "  puts x" column 6 is the space between "puts" and "x", so no name is read there.
    QTest::newRow("compile error") << "\nIn line #12 of file prog.ry\nError 24: Missing }\n\n  puts x\n      ^\n"
                                   << int(CompileMessage::CompileError) << 12u << "prog.ry" << 24u << 6 << "";
    // The file name keeps its space, and here the source line follows the error line with no empty
    // line between; column 5 of "puts y;" is "y".
    QTest::newRow("error in the first line")
        << "\nIn line #1 of file my prog.ry\nError 16: Variable not found\nputs y;\n     ^\n"
        << int(CompileMessage::CompileError) << 1u << "my prog.ry" << 16u << 5 << "y";
    // The caret line writes each tab before the caret as a tab and a space.
    QTest::newRow("tabs before the caret")
        << "\nIn line #3 of file a.ry\nError 16: Variable not found\n\n\t\tx = nosuch;\n \t \t    ^\n"
        << int(CompileMessage::CompileError) << 3u << "a.ry" << 16u << 6 << "nosuch";
    // A caret at column 0 still yields the name "zz", which ends at ';'.
    QTest::newRow("caret at the line start") << "\nIn line #3 of file a.ry\nError 27: Unknown\n\nzz;\n^\n"
                                             << int(CompileMessage::CompileError) << 3u << "a.ry" << 27u << 0 << "zz";
    // An empty caret line gives column -1 and an empty name, while the line, file and code are
    // still read.
    QTest::newRow("no caret") << "\nIn line #3 of file a.ry\nError 27: Unknown\n\nzz;\n\n"
                              << int(CompileMessage::CompileError) << 3u << "a.ry" << 27u << -1 << "";
    // An index opens after the name; a name may hold signs and Cyrillic letters.
    QTest::newRow("name before an index")
        << "\nIn line #2 of file a.ry\nError 60: Variable v is read before its declaration ends\n\nint v[2] w[v[1]];\n"
           "           ^\n"
        << int(CompileMessage::CompileError) << 2u << "a.ry" << 60u << 11 << "v";
    // Counting from 0, the '(' of "int счёт-1 1 b (" is at 15 and the name starts at 16; it takes
    // in '-', '+' and digits and ends before ')'.
    QTest::newRow("name with signs")
        << "\nIn line #2 of file a.ry\nError 60: x\n\nint счёт-1 1 b (счёт-1+1);\n                ^\n"
        << int(CompileMessage::CompileError) << 2u << "a.ry" << 60u << 16 << "счёт-1+1";
    // Text that does not begin with a newline is not read as a compile error, even with a
    // well-formed body.
    QTest::newRow("not at the start") << "Note\nIn line #3 of file a.ry\nError 27: x\n\nzz;\n^\n"
                                      << int(CompileMessage::Other) << 0u << "" << 0u << -1 << "";
    // The expected error number and remainder of this row are checked in the test method itself,
    // not through the columns.
    QTest::newRow("file error") << "\nError while opening (2): No such file\nFile: p.ry\n"
                                << int(CompileMessage::SystemError) << 0u << "" << 0u << -1 << "";
    QTest::newRow("success") << "\nProgram ready to run\n" << int(CompileMessage::Ready) << 0u << "" << 0u << -1
                             << "";
    // A progress text has no trailing newline and is classed as Other.
    QTest::newRow("progress") << "\nCompiling... " << int(CompileMessage::Other) << 0u << "" << 0u << -1 << "";
    // The busy text is recognised without a leading newline.
    QTest::newRow("busy") << "Компилятор уже занят p.ry" << int(CompileMessage::Busy) << 0u << "" << 0u << -1 << "";
}

// For rows that are not compile errors only the kind is compared, so their line, file, code,
// column and name values are never read.
void TstSrcEditorMessages::readsEngineTexts()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(uint, line);
    QFETCH(QString, file);
    QFETCH(uint, code);
    QFETCH(int, column);
    QFETCH(QString, name);
    const CompileMessage m = readCompileMessage(text);
    QCOMPARE(int(m.kind), kind);
    // The system-error values are fixed in the code, which fits the one row of that kind.
    if (m.kind == CompileMessage::SystemError) {
        QCOMPARE(m.errorNumber, 2);
        QCOMPARE(m.rest, QString("p.ry\n"));
        return;
    }
    if (m.kind != CompileMessage::CompileError)
        return;
    QCOMPARE(m.line, line);
    QCOMPARE(m.file, file);
    QCOMPARE(m.code, code);
    QCOMPARE(m.column, column);
    QCOMPARE(m.name, name);
}

void TstSrcEditorMessages::compileErrorMarksItsProgram()
{
    EditorFixture f;
    QString program;
    for (int i = 1; i <= 12; ++i)
        program += i == 12 ? "      word;" : "x;\n";
    f.writeFile("prog.ry", program.toLatin1());
    f.writeFile("other.ry", "y");
    f.window->dirChanged();
    // Opening "other" first makes the switch to the "prog" tab visible in the checks below.
    f.window->openProgramTab("other");
    QSignalSpy reports(f.window, &EditWindow::compilerErrorFound);
    // The message names "./prog.ry", yet it reaches the tab "prog".
    f.window->parseMessage("\nIn line #12 of file ./prog.ry\nError 24: Missing }\n\n      word;\n      ^\n");
    QCOMPARE(f.window->currentTabText(), QString("prog"));
    RySourceCode *code = f.code("prog");
    QCOMPARE(code->errorLine, 12);
    QCOMPARE(code->errorColumn, 6);
    QCOMPARE(code->errorCode, 24u);
    // The mark covers the whole word starting at the caret column, not only one character.
    QCOMPARE(code->extraSelections().first().cursor.selectedText(), QString("word"));
    QVERIFY(f.window->isVisible());
    QCOMPARE(reports.size(), 1);
    // A report of true means an error was found.
    QCOMPARE(reports.first().at(0).toBool(), true);
    const QString console = f.ui()->consoleEdit->toPlainText();
    // The console line is a hh:mm:ss time stamp followed by the error word.
    QVERIFY(QRegExp("\\d\\d:\\d\\d:\\d\\d Ошибка: .*\n").exactMatch(console));
    QVERIFY(console.contains(QString::fromUtf8(ryru::ry_error_text(24))));
}

// When the named program is not found, only a message box appears: no report, no tab change and no
// console line.
void TstSrcEditorMessages::compileErrorOfAnUnknownProgramAsks()
{
    EditorFixture f;
    f.writeFile("other.ry", "y");
    f.window->openProgramTab("other");
    QSignalSpy reports(f.window, &EditWindow::compilerErrorFound);
    f.window->parseMessage("\nIn line #2 of file gone.ry\nError 24: x\n\nq\n^\n");
    QCOMPARE(reports.size(), 0);
    // f.boxes collects the title and text of each message box shown.
    QCOMPARE(f.boxes, QStringList{"ВНИМАНИЕ!: Не найден файл \n\ngone.ry\n\nневозможно установить место ошибки."});
    QCOMPARE(f.window->currentTabText(), QString("other"));
    QVERIFY(f.ui()->consoleEdit->toPlainText().isEmpty());
}

// A progress text writes nothing and reports nothing; a system error reports true, and readiness
// reports false.
void TstSrcEditorMessages::systemErrorSuccessAndProgress()
{
    EditorFixture f;
    QSignalSpy reports(f.window, &EditWindow::compilerErrorFound);
    f.window->parseMessage("\nCompiling... ");
    QCOMPARE(reports.size(), 0);
    QVERIFY(f.ui()->consoleEdit->toPlainText().isEmpty());
    f.window->parseMessage("\nError while opening (2): No such file\nFile: p.ry\n");
    QCOMPARE(reports.takeFirst().at(0).toBool(), true);
    // The line is built from strerror of the error number 2 in the local 8-bit encoding, then ": "
    // and the file from the "File:" line.
    QVERIFY(f.ui()->consoleEdit->toPlainText().endsWith(
        QString(" Системная ошибка! ") + QString::fromLocal8Bit(std::strerror(2)) + ": p.ry\n"));
    f.window->parseMessage("\nProgram ready to run\n");
    QCOMPARE(reports.takeFirst().at(0).toBool(), false);
    QVERIFY(f.ui()->consoleEdit->toPlainText().endsWith(" Ошибки не обнаружены\n"));
    f.window->addConsoleErrMsg(0);
    QVERIFY(f.ui()->consoleEdit->toPlainText().endsWith(QString(" ") + QString::fromUtf8(ryru::ry_error_text(0)) + "\n"));
}

void TstSrcEditorMessages::consoleNewestLineRedAndBounded()
{
    EditorFixture f;
    QPlainTextEdit *console = f.ui()->consoleEdit;
    for (int i = 0; i < 3; ++i)
        f.window->appendConsoleLine(QString("line %1\n").arg(i));
    QTextDocument *doc = console->document();
    // Three lines, each ending in '\n', give four blocks, the last of them empty.
    QCOMPARE(doc->blockCount(), 4);
    for (int i = 0; i < 3; ++i) {
        const QTextBlock block = doc->findBlockByNumber(i);
        const QColor colour = QTextCursor(block).charFormat().foreground().color();
        QTextCursor inside(block);
        // charFormat reads the character before the cursor, so one step right reads the block's
        // first character.
        inside.movePosition(QTextCursor::Right);
        // Only block 2, the newest written line, is red; older lines are black.
        QCOMPARE(inside.charFormat().foreground().color(), i == 2 ? QColor(Qt::red) : QColor(Qt::black));
        Q_UNUSED(colour);
    }
    console->setMaximumBlockCount(50);
    for (int i = 0; i < 80; ++i)
        f.window->appendConsoleLine(QString("more %1\n").arg(i));
    QVERIFY(doc->blockCount() <= 50);
    QVERIFY(doc->toPlainText().contains("more 79"));
    QVERIFY(!doc->toPlainText().contains("line 0"));
    // The button clears the whole console.
    QTest::mouseClick(f.ui()->pushButton, Qt::LeftButton);
    QVERIFY(doc->toPlainText().isEmpty());
}

void TstSrcEditorMessages::history()
{
    EditorFixture f;
    // 300 characters per program, so positions up to 299 exist.
    f.writeFile("a.ry", QByteArray(300, 'a'));
    f.writeFile("b.ry", QByteArray(300, 'b'));
    f.window->openProgramTab("a");
    f.window->openProgramTab("b");
    EditWindow *w = f.window;
    const auto entries = [w] {
        QStringList out;
        for (const PositionEntry &e : w->positionHistory)
            out << e.program + ":" + QString::number(e.position);
        return out;
    };
    // Starting from an empty list with index -1, the state with no current entry.
    w->positionHistory.clear();
    w->historyIndex = -1;
    // Near positions, up to 9 characters either way, are not stored.
    w->storeCursorToHistory("a", 100);
    // 105 and 109 lie within 9 of 100, and so does 91 below; 110 is 10 away and is stored.
    w->storeCursorToHistory("a", 105);
    w->storeCursorToHistory("a", 109);
    w->storeCursorToHistory("a", 91);
    w->storeCursorToHistory("a", 110);
    QCOMPARE(entries(), QStringList({"a:100", "a:110"}));
    w->storeCursorToHistory("b", 10);
    w->storeCursorToHistory("a", 200);
    // Back twice: the tabs follow and the cursor moves without adding entries.
    w->cursorPrevPosition(300);
    QCOMPARE(w->currentTabText(), QString("b"));
    QCOMPARE(f.code("b")->textCursor().position(), 10);
    w->cursorPrevPosition(300);
    QCOMPARE(w->currentTabText(), QString("a"));
    QCOMPARE(f.code("a")->textCursor().position(), 110);
    QCOMPARE(w->historyIndex, 1);
    // A store now goes after the current entry; the newer ones stay reachable.
    w->storeCursorToHistory("a", 150);
    QCOMPARE(entries(), QStringList({"a:100", "a:110", "a:150", "b:10", "a:200"}));
    // Forward steps go to b:10 at index 3 and then to a:200 at index 4.
    w->cursorNextPosition(300);
    QCOMPARE(w->currentTabText(), QString("b"));
    w->cursorNextPosition(300);
    QCOMPARE(f.code("a")->textCursor().position(), 200);
    // At the newest entry forward does nothing.
    w->cursorNextPosition(300);
    QCOMPARE(w->historyIndex, 4);
    // Entries of closed programs and beyond the text's end are dropped on the way.
    w->storeCursorToHistory("a", 290);
    w->storeCursorToHistory("gone", 5);
    // Stepping back from gone:5 reaches a:290, which lies past 250 and is removed, and lands on
    // a:200; gone:5 stays until a step reaches it.
    w->cursorPrevPosition(250);
    QCOMPARE(entries(), QStringList({"a:100", "a:110", "a:150", "b:10", "a:200", "gone:5"}));
    QCOMPARE(w->historyIndex, 4);
    QCOMPARE(f.code("a")->textCursor().position(), 200);
    // The forward step reaches gone:5, whose program is not open, so that entry is dropped and the
    // index stays 4.
    w->cursorNextPosition(250);
    QCOMPARE(entries(), QStringList({"a:100", "a:110", "a:150", "b:10", "a:200"}));
    QCOMPARE(w->historyIndex, 4);
    // The bound drops the oldest entry.
    w->maxPosHistoryLength = 20;
    // Stores 20 apart always pass the nearness check; 30 entries at a bound of 20 keep the newest,
    // whose last is 20 × 29 = 580.
    for (int i = 0; i < 30; ++i)
        w->storeCursorToHistory("b", 20 * i);
    QCOMPARE(w->positionHistory.size(), 20);
    QCOMPARE(w->positionHistory.last().position, 580);
    // Empty history: nothing happens.
    w->positionHistory.clear();
    w->historyIndex = -1;
    w->cursorPrevPosition(10);
    w->cursorNextPosition(10);
    QCOMPARE(w->historyIndex, -1);
    // Alt+Left reaches the window with the end of the text.
    w->storeCursorToHistory("a", 0);
    w->storeCursorToHistory("b", 299);
    w->focusTab("b");
    QTest::keyClick(f.code("b"), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(w->currentTabText(), QString("a"));
}

// Each row gives the operation and literal lists, a line, and the letters that colours() should
// return for it.
void TstSrcEditorMessages::colouring_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("literals");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    const QStringList ops{"puts", "set_x", "int", "ок"};
    const QStringList lits{"true", "int"};
    // "putsx" and "xputs" hold "puts" inside a longer word and stay uncoloured.
    QTest::newRow("whole words only") << ops << lits << "puts putsx xputs" << "oooo............";
    // "set_x" is found inside "aset_xb", at characters 1 to 5.
    QTest::newRow("underscore name inside a word") << ops << lits << "aset_xb" << ".ooooo.";
    // "int" is in both lists and comes out blue, the literal colour.
    QTest::newRow("literal wins") << ops << lits << "int true" << "lll.llll";
    QTest::newRow("cyrillic boundaries") << ops << lits << "ок окно ок" << "oo......oo";
    // From the first quote to the last, " + " included, the whole text is string-coloured.
    QTest::newRow("strings greedy") << ops << lits << "\"a\" + \"b\"" << "sssssssss";
    // Only the opening bracket is coloured; the ')' stays plain.
    QTest::newRow("bracket between words") << ops << lits << "f(x) y" << ".b....";
    // In ".5" and "-2" only the digits are blue, and the 2 of "x2" is part of a name.
    QTest::newRow("numbers") << ops << lits << "1.5e3 42 .5 -2 x2" << "lllll.ll..l..l...";
    // After "``" the rest of the line, "puts" included, is comment.
    QTest::newRow("line comment") << ops << lits << "puts 1 `` note puts" << "oooo.l.cccccccccccc";
    // With empty lists, numbers and strings are still coloured.
    QTest::newRow("no names") << QStringList() << QStringList() << "puts 1 \"s\"" << ".....l.sss";
}

void TstSrcEditorMessages::colouring()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, literals);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QTextDocument doc(line);
    Syntaxer syntaxer(nullptr, operations, literals);
    syntaxer.setDocument(&doc);
    syntaxer.rehighlight();
    QCOMPARE(colours(doc.firstBlock()), expected);
    const QList<QTextLayout::FormatRange> formats = doc.firstBlock().layout()->formats();
    for (const QTextLayout::FormatRange &r : formats) {
        // Bold is expected exactly for operations (red) and brackets (magenta); other ranges must
        // carry no weight property at all.
        const bool bold = r.format.foreground().color() == QColor(Qt::red) ||
                          r.format.foreground().color() == QColor(Qt::magenta);
        QCOMPARE(r.format.hasProperty(QTextFormat::FontWeight), bold);
    }
}

void TstSrcEditorMessages::blockCommentsSpanLines()
{
    // A single backtick opens a block comment and the next one closes it, across lines; the
    // backtick itself is coloured as comment.
    QTextDocument doc("puts ` a\nputs\nputs\nb ` puts\n`` x ` y\nputs z\nq `puts");
    Syntaxer syntaxer(nullptr, {"puts"}, {});
    syntaxer.setDocument(&doc);
    syntaxer.rehighlight();
    QStringList lines;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
        lines << colours(b);
    // "ccc" "oooo" joins into "cccoooo"; the backtick inside the "``" line still opens a block
    // that runs through "puts z" and closes at "q `", and "puts" right after it is an operation.
    QCOMPARE(lines, QStringList({"oooo.ccc", "cccc", "cccc", "ccc.oooo", "cccccccc", "cccccc", "ccc" "oooo"}));
}

// The names found by token must colour exactly as their expressions do, with
// the engine's own table and with names made to hit the special cases.
void TstSrcEditorMessages::tokenLookupColoursAsTheRules()
{
    EditorFixture f;
    // The operation and literal names come from the engine library itself.
    EngineWords engine(f.window, QStringLiteral(VOREL_APP_DIR "/RY_STD.so"));
    QVERIFY(engine.loaded);
    QStringList operations = engine.operations, literals = engine.literals;
    // Added names carry underscores, signs, a digit, an apostrophe, Cyrillic letters, and the
    // empty string.
    operations << "a_b" << "x|y" << "+" << "a.c" << "<=" << "" << "ы2" << "set'";
    literals << "ЛОЖЬ" << "n_1" << "q*" << "";
    QString source;
    int i = 0;
    for (const QString &word : operations + literals) {
        source += QString("%1 %2(x) _%2 %2_ \"%2\" x%2y %3 `` %2\n").arg(word).arg(i * 1.5);
        // After every seventh word (i = 7, 14, …) a three-line block comment holds the word inside
        // it and then closes before the word again.
        if (++i % 7 == 0)
            source += "` open\n" + word + " still\nclose ` " + word + "\n";
    }
    // The same text is coloured twice, once by Syntaxer and once by RuleByRule, then compared
    // character by character on colour and weight.
    QTextDocument fast(source), slow(source);
    Syntaxer syntaxer(nullptr, operations, literals);
    syntaxer.setDocument(&fast);
    syntaxer.rehighlight();
    RuleByRule reference(&slow, operations, literals);
    reference.rehighlight();
    // Both documents hold the same source, so they have the same number of blocks; each failure
    // reports the line's text.
    for (QTextBlock a = fast.firstBlock(), b = slow.firstBlock(); a.isValid(); a = a.next(), b = b.next())
        QVERIFY2(formatsOf(a) == formatsOf(b), qPrintable(a.text()));
}

QTEST_MAIN(TstSrcEditorMessages)
#include "tst_srceditor_messages.moc"
