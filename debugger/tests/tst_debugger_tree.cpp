// The program tree: built from sources and programs, printed, regenerated,
// saved and run by the run-only engine.
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "programtree.h"
#include "ry/extension.h"
#include "treedump.h"

namespace {

// Fixture sources and the operation-name help file are read from the directory fixed at build time
// by DEBUGGER_FIXTURES.
const QString fixtures = QStringLiteral(DEBUGGER_FIXTURES);

// Runs a saved program in the run-only engine, with the program's own directory as the working
// directory. It returns standard output followed by standard error, so comparing two runs also
// compares their error text. If the run takes more than 20 seconds, it returns the text "timeout"
// instead.
QByteArray runOnly(const QString& program)
{
    QProcess p;
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.start(QStringLiteral(RYRUN_TOOL), {program});
    if (!p.waitForFinished(20000))
        return "timeout";
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY only returns from this helper on a failed open: the test is marked failed, but the
// caller goes on with no file written.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Prints the tree as source to the given path and reads it back. A failed save gives "not written"
// rather than an empty array, so an empty printed program can be told apart from a failed print.
QByteArray printed(RyTree& tree, const QString& path)
{
    if (!tree.saveSource(path.toLocal8Bit().constData()))
        return "not written";
    return readAll(path);
}

// Walks the engine's shared constant table from begin to end. It keeps the value of each cell that
// is not flagged free, has the float type and for which tree.cellWordOf is nonzero. The sort makes
// two loads compare equal whatever order their cells were allocated in; an exact compare of the
// doubles checks that no digit is lost through printing.
std::vector<double> floatConstants(RyTree& tree)
{
    std::vector<double> values;
    auto* k = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
    for (; k < reinterpret_cast<VALCELL*>(ry_state.constants.end); ++k)
        if (!(k->flags & RY_CELL_FREE) && k->type == ry_type(RY_T_FLOAT) && tree.cellWordOf(k))
            values.push_back(k->value.f);
    std::sort(values.begin(), values.end());
    return values;
}

// The control-interface library's operations join the engine's tables as the
// debugger's loader puts them there, bound to no block.
FUNCSEG* controlSegment(uint32_t* count)
{
    // Static, so the library stays loaded for the rest of the process and the function pointers
    // the segment holds stay valid after this call returns.
    static QLibrary library(QStringLiteral(CONTROL_LIBRARY));
    // Two zeroed slots, of which only the first is ever filled. The array is returned even when
    // loading or resolving fails, with *count left at 0, so the caller gets no segments but still
    // a pointer, unless calloc itself fails.
    auto* segments = static_cast<FUNCSEG*>(std::calloc(2, sizeof(FUNCSEG)));
    *count = 0;
    if (!segments || !library.load())
        return segments;
    // Both entry points are looked up by their exported names; if either is missing, nothing is
    // registered.
    auto get = reinterpret_cast<RyGetFunctionSegment>(library.resolve(RY_EXPORT_GETFUNCSEG));
    auto init = reinterpret_cast<RyDynamicSegmentInit>(library.resolve(RY_EXPORT_DYNSEGINIT));
    if (!get || !init)
        return segments;
    get(&segments[0]);
    // Hands the library pointers into the engine's global state: the type table, error messages
    // and code, block executor, value slots, the assign function, stop flag, pending block and
    // interrupt callback. The second argument is null.
    init(&ry_state.type_table, nullptr, &ry_state.ext_error_messages, &ry_state.error_code, &ry_state.block_executor,
         &ry_state.value_slots, ry_assign_value, reinterpret_cast<int*>(&ry_state.stop_flag),
         reinterpret_cast<VALCELL**>(&ry_state.pending_block), &ry_state.interrupt_callback);
    // The count becomes 1 only when registration succeeds.
    if (ry_register_segment(&segments[0], 0))
        *count = 1;
    return segments;
}

// Steps n statements from the root's first one but stops at the block end. An n past the program's
// length therefore returns the end marker instead of walking off the list: for a five-statement
// program, n = 12 gives the end.
OperationCall* statementAt(RyTree& tree, int n)
{
    OperationCall* s = tree.root->firstStatement;
    while (n-- > 0 && !isBlockEnd(s))
        s = s->next;
    return s;
}

} // namespace

class TreeTest : public QObject {
    Q_OBJECT

private:
    // Every test writes and reads its files here. Loading a source also leaves its .cp, .vn and
    // .st files beside it in this directory.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray local(const QString& name) const { return path(name).toLocal8Bit(); }
    // Only roundTrip passes this help file to its trees; the other tests pass null.
    QByteArray help() const { return (fixtures + "/opnames.fn").toLocal8Bit(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        ry_state.segment_pass = controlSegment;  // before the first tree builds the tables
        // runsInTheDebuggerBuild and breakpointsAreNotSaved load the prog.ry copied here, then run
        // the prog.cp that this load writes.
        QVERIFY(QFile::copy(fixtures + "/roundtrip.ry", path("prog.ry")));
        QVERIFY(QFile::copy(fixtures + "/every.ry", path("every.ry")));
    }

    // Each row names a fixture, gives the fragments its printed source must contain and the text
    // its run must contain.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArrayList>("printedPieces");
        QTest::addColumn<QByteArray>("output");
        // The fragments show the printed form: four-space indent, spaced brackets, a float with
        // all its digits, and quotes, tabs and backslashes escaped again.
        QTest::newRow("nested, infix, arrays, blocks, comments, escapes")
            << QStringLiteral("prog")
            << QByteArrayList{"puts `text` \"twice:\" `the text to print` ", "    int v[ 4 ] ;\n", "1.2345678901234567 ",
                              "\"tab\\there \\\"quoted\\\" back\\\\slash and more\""}
            << QByteArray("twice: 32");
        QTest::newRow("switch, loop, for, handlers, arrays of each type, conversions")
            << QStringLiteral("every")
            << QByteArrayList{"    block bk[ 2 ] ;\n", "    switch ( case 2 5 2 ) \n", "    onerror \n", "    onstop \n",
                              "    float f ( float ia[ 2 ] ) ;\n", "( ? ( f > 20 ) 1 2 )"}
            << QByteArray("yes 4000000000 20.00 2 42 a c 3 1.41 y \nff 2.00 3 3 Q \n20.50 1 out not \nhandled 35");
    }

    // Source → tree → source → tree: the trees are equal and both programs
    // print the same in the run-only engine; float constants keep every digit.
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QByteArrayList, printedPieces);
        QFETCH(QByteArray, output);
        std::string first;
        std::vector<double> floats;
        {
            RyTree tree(local(name + ".ry").constData(), help().constData());
            QVERIFY(!tree.loadFailed());
            QCOMPARE(ry_state.error_code, 0);
            // Loading a source writes the compiled program and its two side files beside it.
            QVERIFY(QFile::exists(path(name + ".cp")));
            QVERIFY(QFile::exists(path(name + ".vn")));
            QVERIFY(QFile::exists(path(name + ".st")));
            first = dumpTree(tree);
            floats = floatConstants(tree);
            QByteArray text = printed(tree, path(name + "-again.ry"));
            for (const QByteArray& piece : printedPieces)
                QVERIFY2(text.contains(piece), piece.constData());
            // Printing the source must not mark the tree as modified.
            QVERIFY(!tree.modified);
        }
        RyTree again(local(name + "-again.ry").constData(), help().constData());
        QVERIFY(!again.loadFailed());
        QCOMPARE(dumpTree(again), first);
        QCOMPARE(floatConstants(again), floats);
        // Printing the reloaded tree gives byte for byte the text it was loaded from, so the
        // printed form reaches a fixed point after one pass.
        QCOMPARE(printed(again, path(name + "-third.ry")), readAll(path(name + "-again.ry")));
        QByteArray expected = runOnly(path(name + ".cp"));
        QVERIFY2(expected.contains(output), expected.constData());
        // The reprinted source's program must run identically, error output included.
        QCOMPARE(runOnly(path(name + "-again.cp")), expected);

        // the tree's own code, saved, runs the same; a stale ".st" is replaced
        writeText(path(name + "-saved.st"), "stale\r\nstale\r\nstale\r\n");
        // saveProgram writes the tree's own code and replaces the side file that was primed with
        // stale lines just before.
        QVERIFY(again.saveProgram(local(name + "-saved.cp").constData()));
        QVERIFY(!readAll(path(name + "-saved.st")).contains("stale"));
        QCOMPARE(runOnly(path(name + "-saved.cp")), expected);
        // A saved program loads back into the same tree structure as the source did.
        RyTree saved(local(name + "-saved.cp").constData(), help().constData());
        QCOMPARE(dumpTree(saved), first);
    }

    // Operations of an extension library (every parameter form of the control
    // interface) come back from the tree's printed source and its saved program.
    void extensionOperationsRoundTrip()
    {
        // The source uses send with mixed parameters, an oninput handler block, hasdata, and
        // getinput both as a statement and as an operand.
        writeText(path("control.ry"), "uint k0 0;\nint level 3;\nstr who;\nbool ready (hasdata);\n"
                                      "send k0 (level * 10) \"text\" level;\nsend \"pin\" 1.5;\n"
                                      "oninput k0 { getinput level who; send k0 level; };\n"
                                      "uint got (getinput level);\ngetinput level;\n"
                                      "puts (str got) (? ready \"y\" \"n\");\n");
        std::string first;
        {
            RyTree tree(local("control.ry").constData(), nullptr);
            // On a failed load, the engine's error code is shown as the failure message.
            QVERIFY2(!tree.loadFailed(), QByteArray::number(ry_state.error_code).constData());
            first = dumpTree(tree);
            // The dump must name the extension's operations, which shows that they were bound
            // rather than refused.
            QVERIFY2(first.find("getinput<") != std::string::npos && first.find("oninput<") != std::string::npos,
                     first.c_str());
            QVERIFY(tree.saveSource(local("control-again.ry").constData()));
            QVERIFY(tree.saveProgram(local("control-saved.cp").constData()));
        }
        RyTree again(local("control-again.ry").constData(), nullptr);
        QVERIFY(!again.loadFailed());
        QCOMPARE(dumpTree(again), first);
        RyTree saved(local("control-saved.cp").constData(), nullptr);
        QVERIFY(!saved.loadFailed());
        QCOMPARE(dumpTree(saved), first);
    }

    // The debugger build runs the tree's code, calling the hook with each
    // operation's record before it runs.
    void runsInTheDebuggerBuild()
    {
        RyTree tree(local("prog.ry").constData(), nullptr);
        QByteArray expected = runOnly(path("prog.cp"));
        // Static because the callbacks below are captureless lambdas, which can reach only static
        // storage.
        static QByteArray output;
        static std::vector<OperationCall*> seen;
        output.clear();
        seen.clear();
        ry_state.output_callback = [](const char* text) { output += text; };
        // The hook receives each operation's record, and the test reads the record's location
        // field as the statement it came from.
        ry_state.operation_hook = [](OPERHEADER* r) { seen.push_back(reinterpret_cast<OperationCall*>(const_cast<char*>(r->location))); };
        // The float style is changed for this run only and is set back to (7, 1) afterwards.
        RyTree::setFloatStyle(2, 1);
        QVERIFY(tree.compile());
        QVERIFY(!tree.run());
        RyTree::setFloatStyle(7, 1);
        ry_state.output_callback = nullptr;
        ry_state.operation_hook = nullptr;
        QVERIFY(!output.isEmpty());
        // A prefix is enough because runOnly appends standard error after standard output.
        QVERIFY2(expected.startsWith(output), output.constData());
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front(), statementAt(tree, 0));
        // The first operation's code record points back at its statement, so the links between the
        // two run both ways.
        QCOMPARE(seen.front()->codeRecord->location, reinterpret_cast<const char*>(seen.front()));
    }

    // Breakpoints stay in the tree: the saved program has none and runs unchanged.
    void breakpointsAreNotSaved()
    {
        QByteArray expected;
        {
            RyTree tree(local("prog.ry").constData(), nullptr);
            expected = runOnly(path("prog.cp"));
            // Marks statements 0, 2, …, 10. statementAt stops at the block end, so in a shorter
            // program the end marker is the one marked.
            for (int i = 0; i < 12; i += 2)
                statementAt(tree, i)->breakpoint = 1;
            QVERIFY(tree.compile());
            // Compiling puts the breakpoint into bits 8–15 of the code record's count field.
            QCOMPARE(int((statementAt(tree, 0)->codeRecord->count >> 8) & 0xFF), 1);
            QVERIFY(tree.saveProgram(local("break.cp").constData()));
            // Saving leaves the tree compiled and leaves the in-memory breakpoint in place; only
            // the written file is without it.
            QVERIFY(tree.compiled);
            QCOMPARE(int((statementAt(tree, 0)->codeRecord->count >> 8) & 0xFF), 1);
        }
        QCOMPARE(runOnly(path("break.cp")), expected);
        RyTree loaded(local("break.cp").constData(), nullptr);
        QCOMPARE(statementAt(loaded, 0)->breakpoint, uint8_t(0));
    }

    // Each row pairs a source with its exact printed text: four spaces per nesting level, spaces
    // around brackets, braces of a block on their own lines, and "..." for an unbound parameter.
    void printedLayout_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("block constant") << QByteArray("int x 1; exec { puts \"a\"; };")
                                        << QByteArray("    int x 1 ;\n    exec \n    {\n        puts \"a\" ;\n    } ;\n");
        QTest::newRow("array element") << QByteArray("int v[2]; v[1] = 5;")
                                       << QByteArray("    int v[ 2 ] ;\n    v[ 1 ] = 5 ;\n");
        QTest::newRow("nested infix") << QByteArray("int x; x = ((x + 1) * 3);")
                                      << QByteArray("    int x ;\n    x = ( ( x + 1 ) * 3 ) ;\n");
        QTest::newRow("unbound") << QByteArray("puts ...;") << QByteArray("    puts ... ;\n");
    }

    void printedLayout()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, expected);
        writeText(path("layout.ry"), source);
        RyTree tree(local("layout.ry").constData(), nullptr);
        QVERIFY(!tree.loadFailed());
        QCOMPARE(printed(tree, path("layout-out.ry")), expected);
        QVERIFY(tree.compile());
        // The unbound count is nonzero exactly when the printed text has a "...".
        QCOMPARE(tree.unbound != 0, expected.contains("..."));
        // If run returns true, or there is nothing unbound, unbound must be 0; otherwise the check
        // passes. In effect, a true result from run requires that no parameter is unbound.
        QCOMPARE(tree.run() || !tree.unbound ? tree.unbound == 0 : true, true);
    }

    void unboundParameterRefusesToRun()
    {
        writeText(path("unbound.ry"), "puts \"x\" ...;");
        RyTree tree(local("unbound.ry").constData(), nullptr);
        QVERIFY(tree.compile());
        QVERIFY(tree.unbound);
        QVERIFY(!tree.run());
    }

    void namesWithoutSideFile()
    {
        writeText(path("names.ry"), "int a 1; str b \"x\"; puts b (str a);");
        { RyTree tree(local("names.ry").constData(), nullptr); }
        QVERIFY(QFile::remove(path("names.vn")));
        // Without the .vn file, the loaded program's variables print as var_0, var_1 in
        // declaration order.
        RyTree tree(local("names.cp").constData(), nullptr);
        QCOMPARE(printed(tree, path("names-out.ry")),
                 QByteArray("    int var_0 1 ;\n    str var_1 \"x\" ;\n    puts var_1 ( str var_0 ) ;\n"));
    }

    // Rows are missing files and sources the compiler refuses, each with the error code expected
    // in ry_state. Rows with an empty source write no file.
    void failuresGiveTheEmptyProgram_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("code");
        QTest::newRow("missing program") << QByteArray("nothing.cp") << QByteArray() << 78;
        QTest::newRow("missing source") << QByteArray("nothing.ry") << QByteArray() << 78;
        QTest::newRow("compile error") << QByteArray("bad.ry") << QByteArray("puts nosuchname;") << 16;
        // refused by the compiler as by every engine: no file of them to load
        QTest::newRow("omitted parameter past the last")
            << QByteArray("omitted.ry") << QByteArray("int x (errorcode ...);") << 21;
        QTest::newRow("variable in its own declaration's operand")
            << QByteArray("own.ry") << QByteArray("int a 1 b (a + 1); puts (str b);") << 60;
    }

    void failuresGiveTheEmptyProgram()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, source);
        QFETCH(int, code);
        if (!source.isEmpty())
            writeText(path(file), source);
        // A failed load still leaves an empty root block. It compiles, is not run, and prints as
        // empty text.
        RyTree tree(local(file).constData(), nullptr);
        QVERIFY(tree.loadFailed());
        QCOMPARE(ry_state.error_code, code);
        QVERIFY(isBlockEnd(tree.root->firstStatement));
        QVERIFY(tree.compile());
        QVERIFY(!tree.run());
        QCOMPARE(printed(tree, path("empty-out.ry")), QByteArray());
    }

    void emptyProgram()
    {
        // With no source at all, the tree is an empty program that did not fail, with the cursor
        // on the root block.
        RyTree tree(nullptr, nullptr);
        QVERIFY(!tree.loadFailed());
        QVERIFY(isBlockEnd(tree.root->firstStatement));
        QCOMPARE(tree.cursorBlock, tree.root);
        QVERIFY(tree.compile());
        QVERIFY(tree.saveProgram(local("empty.cp").constData()));
        QVERIFY(QFile::exists(path("empty.cp")));
    }
};

QTEST_GUILESS_MAIN(TreeTest)
#include "tst_debugger_tree.moc"
