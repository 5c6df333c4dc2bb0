// The program tree: built from sources and programs, printed, regenerated,
// saved and run by the run-only engine.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "programtree.h"
#include "treedump.h"

namespace {

const QString fixtures = QStringLiteral(DEBUGGER_FIXTURES);

QByteArray runOnly(const QString& program)
{
    QProcess p;
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.start(QStringLiteral(RYRUN_TOOL), {program});
    if (!p.waitForFinished(20000))
        return "timeout";
    return p.readAllStandardOutput() + p.readAllStandardError();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray printed(RyTree& tree, const QString& path)
{
    if (!tree.saveSource(path.toLocal8Bit().constData()))
        return "not written";
    return readAll(path);
}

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
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray local(const QString& name) const { return path(name).toLocal8Bit(); }
    QByteArray help() const { return (fixtures + "/opnames.fn").toLocal8Bit(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QFile::copy(fixtures + "/roundtrip.ry", path("prog.ry")));
        QVERIFY(QFile::copy(fixtures + "/every.ry", path("every.ry")));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArrayList>("printedPieces");
        QTest::addColumn<QByteArray>("output");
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
            QVERIFY(QFile::exists(path(name + ".cp")));
            QVERIFY(QFile::exists(path(name + ".vn")));
            QVERIFY(QFile::exists(path(name + ".st")));
            first = dumpTree(tree);
            floats = floatConstants(tree);
            QByteArray text = printed(tree, path(name + "-again.ry"));
            for (const QByteArray& piece : printedPieces)
                QVERIFY2(text.contains(piece), piece.constData());
            QVERIFY(!tree.modified);
        }
        RyTree again(local(name + "-again.ry").constData(), help().constData());
        QVERIFY(!again.loadFailed());
        QCOMPARE(dumpTree(again), first);
        QCOMPARE(floatConstants(again), floats);
        QCOMPARE(printed(again, path(name + "-third.ry")), readAll(path(name + "-again.ry")));
        QByteArray expected = runOnly(path(name + ".cp"));
        QVERIFY2(expected.contains(output), expected.constData());
        QCOMPARE(runOnly(path(name + "-again.cp")), expected);

        // the tree's own code, saved, runs the same; a stale ".st" is replaced
        writeText(path(name + "-saved.st"), "stale\r\nstale\r\nstale\r\n");
        QVERIFY(again.saveProgram(local(name + "-saved.cp").constData()));
        QVERIFY(!readAll(path(name + "-saved.st")).contains("stale"));
        QCOMPARE(runOnly(path(name + "-saved.cp")), expected);
        RyTree saved(local(name + "-saved.cp").constData(), help().constData());
        QCOMPARE(dumpTree(saved), first);
    }

    // The debugger build runs the tree's code, calling the hook with each
    // operation's record before it runs.
    void runsInTheDebuggerBuild()
    {
        RyTree tree(local("prog.ry").constData(), nullptr);
        QByteArray expected = runOnly(path("prog.cp"));
        static QByteArray output;
        static std::vector<OperationCall*> seen;
        output.clear();
        seen.clear();
        ry_state.output_callback = [](const char* text) { output += text; };
        ry_state.operation_hook = [](OPERHEADER* r) { seen.push_back(reinterpret_cast<OperationCall*>(const_cast<char*>(r->location))); };
        RyTree::setFloatStyle(2, 1);
        QVERIFY(tree.compile());
        QVERIFY(!tree.run());
        RyTree::setFloatStyle(7, 1);
        ry_state.output_callback = nullptr;
        ry_state.operation_hook = nullptr;
        QVERIFY(!output.isEmpty());
        QVERIFY2(expected.startsWith(output), output.constData());
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front(), statementAt(tree, 0));
        QCOMPARE(seen.front()->codeRecord->location, reinterpret_cast<const char*>(seen.front()));
    }

    // Breakpoints stay in the tree: the saved program has none and runs unchanged.
    void breakpointsAreNotSaved()
    {
        QByteArray expected;
        {
            RyTree tree(local("prog.ry").constData(), nullptr);
            expected = runOnly(path("prog.cp"));
            for (int i = 0; i < 12; i += 2)
                statementAt(tree, i)->breakpoint = 1;
            QVERIFY(tree.compile());
            QCOMPARE(int((statementAt(tree, 0)->codeRecord->count >> 8) & 0xFF), 1);
            QVERIFY(tree.saveProgram(local("break.cp").constData()));
            QVERIFY(tree.compiled);
            QCOMPARE(int((statementAt(tree, 0)->codeRecord->count >> 8) & 0xFF), 1);
        }
        QCOMPARE(runOnly(path("break.cp")), expected);
        RyTree loaded(local("break.cp").constData(), nullptr);
        QCOMPARE(statementAt(loaded, 0)->breakpoint, uint8_t(0));
    }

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
        QCOMPARE(tree.unbound != 0, expected.contains("..."));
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
        RyTree tree(local("names.cp").constData(), nullptr);
        QCOMPARE(printed(tree, path("names-out.ry")),
                 QByteArray("    int var_0 1 ;\n    str var_1 \"x\" ;\n    puts var_1 ( str var_0 ) ;\n"));
    }

    void failuresGiveTheEmptyProgram_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("code");
        QTest::newRow("missing program") << QByteArray("nothing.cp") << QByteArray() << 78;
        QTest::newRow("missing source") << QByteArray("nothing.ry") << QByteArray() << 78;
        QTest::newRow("compile error") << QByteArray("bad.ry") << QByteArray("puts nosuchname;") << 16;
    }

    void failuresGiveTheEmptyProgram()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, source);
        QFETCH(int, code);
        if (!source.isEmpty())
            writeText(path(file), source);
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
