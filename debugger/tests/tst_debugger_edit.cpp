// Program edit operations on a tree built from a fixture: parameter rules,
// adding and deleting, variables, constants, copy and paste, selection.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "treedump.h"
#include "treeedit.h"
#include "treerecords.h"

namespace {

// Directory the fixture is copied from in initTestCase; the tests load and edit only the copy in
// the temporary directory.
const QString fixtures = QStringLiteral(DEBUGGER_FIXTURES);

// Follows next links from the block's first statement n times but stops at the block end, so n = 0
// gives the first statement and an index past the last statement gives the end record rather than
// null.
OperationCall* statementAt(BLOCKHEADER* b, int n)
{
    OperationCall* s = b->firstStatement;
    while (n-- > 0 && !isBlockEnd(s))
        s = s->next;
    return s;
}

// "s.p.q...": statement s of the main block, its parameter p, then parameter
// q of the operation nested in p, and so on; "e" names an end parameter.
PARHEADER* at(RyTree& tree, const QString& path)
{
    // The first part is a statement index and each later part a parameter index or "e". A single
    // part such as "3" leaves the loop unrun and returns null.
    const QStringList parts = path.split('.');
    OperationCall* o = statementAt(tree.root, parts[0].toInt());
    PARHEADER* p = nullptr;
    for (int i = 1; i < parts.size(); ++i) {
        // Every part after the first descends into the operation nested in the previous parameter,
        // so "2.1.0" is parameter 0 of the operation held in parameter 1 of statement 2.
        if (p)
            o = p->nested;
        p = parts[i] == "e" ? &o->endParameter : parameterAt(o, parts[i].toInt());
    }
    return p;
}

// An empty string stands for no type, which is how parameterRules writes "no required type" as "".
QString typeName(TYPDESC* t)
{
    return t ? QString::fromLatin1(t->name) : QString();
}

// Gives "" both for an unbound parameter and for one bound to a constant, so paste rows compare
// only variable names.
QString variableOf(PARHEADER* p)
{
    return p && p->value && !isConstantCell(p->value) ? QString::fromLatin1(cellName(p->value)) : QString();
}

// Puts the cursor on a parameter path, "s<n>" a statement, "n<path>" the
// operation nested in a parameter or "b<path>" the block a parameter holds.
void placeCursor(RyTree& tree, const QString& where)
{
    // All three cursor fields are cleared first, so a cursor left from an earlier placement never
    // mixes with the new one.
    tree.cursorBlock = nullptr;
    tree.cursorOperation = nullptr;
    tree.cursorParameter = nullptr;
    // Parameter paths begin with a digit, so the letters cannot clash: "n2.1" is the operation
    // nested in parameter 1 of statement 2, "b4.4" the block held by parameter 4 of statement 4,
    // and "9.1" the parameter itself.
    if (where.startsWith('s'))
        tree.cursorOperation = statementAt(tree.root, where.mid(1).toInt());
    else if (where.startsWith('n'))
        tree.cursorOperation = at(tree, where.mid(1))->nested;
    else if (where.startsWith('b'))
        tree.cursorBlock = at(tree, where.mid(1))->block;
    else
        tree.cursorParameter = at(tree, where);
}

// Leaves the cursor on the source, so a paste must place the cursor again before it runs.
bool copyAt(RyTree& tree, const QString& where)
{
    placeCursor(tree, where);
    return tree.copy();
}

} // namespace

// Each test function gets a tree freshly loaded from the copied fixture in init, and cleanup
// destroys it, so no edit carries over to the next test.
class EditTest : public QObject {
    Q_OBJECT

private:
    // Holds the fixture copy and the file saved by editedTreeSavesAndReloads, and is removed with
    // the test object.
    QTemporaryDir dir;
    // Kept behind a pointer so init can replace it and editedTreeSavesAndReloads can destroy it
    // before loading the saved file.
    std::unique_ptr<RyTree> tree;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Runs once per test case; QFile::copy refuses an existing destination.
        QVERIFY(QFile::copy(fixtures + "/edit.ry", dir.filePath("edit.ry")));
    }

    void init()
    {
        // The old tree is destroyed before the new one is built, so the two never exist at once.
        tree.reset();
        tree = std::make_unique<RyTree>(dir.filePath("edit.ry").toLocal8Bit().constData(), nullptr);
        QVERIFY(!tree->loadFailed());
        // Checks must start on; addAndDelete relies on a fixed-count operation refusing a new
        // parameter.
        QVERIFY(tree->checks);
    }

    void cleanup() { tree.reset(); }

    // One row per parameter path: its class, the type it requires, whether only a variable may
    // stand there, its array mode, and whether a parameter may be added before it or it may be
    // deleted.
    void parameterRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("cls");
        QTest::addColumn<QString>("required");
        QTest::addColumn<bool>("variableOnly");
        QTest::addColumn<int>("array");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("canDelete");
        QTest::newRow("declaration: variable") << "0.0" << 1 << "int" << true << 0 << true << true;
        QTest::newRow("declaration: initial value") << "0.1" << 1 << "int" << false << 0 << false << true;
        QTest::newRow("declaration: after a value") << "0.2" << 1 << "int" << true << 0 << true << true;
        QTest::newRow("declaration: end") << "0.e" << 0 << "" << false << 0 << true << false;
        QTest::newRow("tied: target") << "2.0" << 1 << "int" << true << 0 << false << false;
        QTest::newRow("tied: value") << "2.1" << 1 << "int" << false << 0 << false << false;
        QTest::newRow("tied chain: first") << "2.1.0" << 1 << "int" << false << 0 << false << false;
        QTest::newRow("tied chain: second") << "2.1.1" << 1 << "int" << false << 0 << true << false;
        QTest::newRow("repeating: first") << "3.0" << 1 << "str" << false << 0 << true << true;
        QTest::newRow("repeating: later") << "3.1" << 1 << "str" << false << 0 << true << true;
        QTest::newRow("repeating: only one left") << "8.0" << 1 << "str" << false << 0 << true << false;
        QTest::newRow("fixed: counter") << "4.0" << 1 << "int" << true << 0 << false << false;
        QTest::newRow("fixed: block") << "4.4" << 1 << "block" << false << 0 << false << false;
        QTest::newRow("bounded: condition") << "5.0" << 1 << "bool" << false << 0 << false << false;
        QTest::newRow("bounded: optional") << "5.2" << 1 << "block" << false << 0 << false << true;
        QTest::newRow("bounded: full") << "5.e" << 0 << "" << false << 0 << false << false;
        QTest::newRow("type list") << "6.1.0" << 3 << "" << false << 0 << false << false;
        QTest::newRow("element: array") << "7.1.0" << 2 << "" << true << 2 << false << false;
        QTest::newRow("element: index") << "7.1.1" << 1 << "uint" << false << 0 << false << false;
    }

    // QTEST compares each result with the named column of the current row without a separate
    // fetch.
    void parameterRules()
    {
        QFETCH(QString, path);
        PARHEADER* p = at(*tree, path);
        QVERIFY(p);
        QTEST(parameterClass(p), "cls");
        QTEST(typeName(requiredType(p)), "required");
        QTEST(mustBeVariable(p), "variableOnly");
        QTEST(arrayMode(p), "array");
        QTEST(canAddParameter(p), "canAdd");
        QTEST(canDeleteParameter(p), "canDelete");
    }

    // An int initial value takes float and str but no block; the type list at "6.1.0" takes int
    // and a null type but not bool; the element's array takes any value; an end parameter takes
    // none.
    void typesAccepted()
    {
        TYPDESC* str = ry_type(RY_T_STR);
        TYPDESC* block = ry_type(RY_T_BLOCK);
        TYPDESC* boolean = ry_type(RY_T_BOOL);
        TYPDESC* number = ry_type(RY_T_INT);
        QVERIFY(acceptsType(at(*tree, "0.1"), ry_type(RY_T_FLOAT)));  // converted
        QVERIFY(acceptsType(at(*tree, "0.1"), str));
        QVERIFY(!acceptsType(at(*tree, "0.1"), block));
        QVERIFY(acceptsType(at(*tree, "6.1.0"), number));  // in the list
        QVERIFY(!acceptsType(at(*tree, "6.1.0"), boolean));
        QVERIFY(acceptsType(at(*tree, "6.1.0"), nullptr));
        QVERIFY(acceptsType(at(*tree, "7.1.0"), block));  // any value
        QVERIFY(!acceptsType(at(*tree, "0.e"), number));
        QCOMPARE(allowedTypeCount(at(*tree, "6.1.0")), 3u);
        // Statement 5 takes at most 3 parameters, the declaration at statement 0 up to 32, and the
        // operation nested in "6.1" only one.
        QCOMPARE(maxParameters(statementAt(tree->root, 5)), 3);
        QCOMPARE(maxParameters(statementAt(tree->root, 0)), 32);
        QCOMPARE(maxParameters(at(*tree, "6.1")->nested), 1);
    }

    // Each path maps to one content kind; "8.0" is the empty parameter that unboundSearch and
    // paste also use.
    void parameterContents()
    {
        QCOMPARE(parameterContent(at(*tree, "0.0")), int(RY_CONTENT_VARIABLE));
        QCOMPARE(parameterContent(at(*tree, "0.1")), int(RY_CONTENT_CONSTANT));
        QCOMPARE(parameterContent(at(*tree, "3.0")), int(RY_CONTENT_TEXT));
        QCOMPARE(parameterContent(at(*tree, "2.1")), int(RY_CONTENT_NESTED));
        QCOMPARE(parameterContent(at(*tree, "7.1")), int(RY_CONTENT_ELEMENT));
        QCOMPARE(parameterContent(at(*tree, "7.1.0")), int(RY_CONTENT_ARRAY));
        QCOMPARE(parameterContent(at(*tree, "4.4")), int(RY_CONTENT_BLOCK));
        QCOMPARE(parameterContent(at(*tree, "8.0")), int(RY_CONTENT_EMPTY));
    }

    // A fixed-count operation takes no parameter while checks are on; an
    // unguarded section lifts that. Deleting always unbinds first.
    void addAndDelete()
    {
        // Statement 4 is the fixed-count loop whose block sits at "4.4"; adding before its end is
        // refused while checks are on.
        OperationCall* loop = statementAt(tree->root, 4);
        QVERIFY(!addParameterBefore(&loop->endParameter));
        // The unguarded section clears checks and leaving it restores them, but the parameter
        // added inside it stays, which makes the count 6.
        tree->enterUnguarded();
        QVERIFY(!tree->checks);
        QVERIFY(addParameterBefore(&loop->endParameter));
        tree->leaveUnguarded();
        QVERIFY(tree->checks);
        QCOMPARE(loop->parameterCount, 6);

        // Deleting the loop's start fails, yet the parameter is left unbound and the count is
        // unchanged.
        PARHEADER* start = at(*tree, "4.1");
        QVERIFY(!deleteParameter(start));
        QVERIFY(!start->value);
        QCOMPARE(loop->parameterCount, 6);

        // Deleting the second parameter of puts unlinks it; the test frees it itself, the count
        // drops to 1 and the end's index follows.
        OperationCall* puts = statementAt(tree->root, 3);
        PARHEADER* second = parameterAt(puts, 1);
        QVERIFY(deleteParameter(second));
        freeParameter(second);
        QCOMPARE(puts->parameterCount, 1);
        QCOMPARE(puts->endParameter.index, 1);
        // The last remaining parameter of a repeating operation cannot be deleted.
        QVERIFY(!deleteParameter(puts->firstParameter));
        QCOMPARE(puts->parameterCount, 1);
        // The edits above mark the tree modified and drop its compiled state.
        QVERIFY(tree->modified);
        QVERIFY(!tree->compiled);
    }

    // Deleting a declaration's variable clears every later use, nested blocks
    // included; deleting a plain use only unbinds that parameter.
    void deletedVariableLeavesNoUse()
    {
        // Unbinding one use (3.1) touches only that parameter; the declaration's cell still stands
        // at 2.0.
        VALCELL* x = at(*tree, "0.0")->value;
        unbindParameter(at(*tree, "3.1"));
        QVERIFY(!at(*tree, "3.1")->value);
        QCOMPARE(at(*tree, "2.0")->value, x);

        // Unbinding the declared variable clears the cell's type, every use on the listed paths
        // and inside the loop's block, and the cell's name.
        unbindParameter(at(*tree, "0.0"));
        QVERIFY(!x->type);
        for (const char* path : {"2.0", "2.1.0", "4.0", "5.0.0", "6.1.0", "7.0", "14.1", "14.2"})
            QVERIFY2(!at(*tree, path)->value, path);
        PARHEADER* inBlock = parameterAt(at(*tree, "4.4")->block->firstStatement, 1);
        QVERIFY(!inBlock->value);
        QCOMPARE(QString::fromLatin1(RyTree::variableName(x)), QString());

        // the cell is reused by the next new variable, and stale uses are cleared
        VALCELL* again = newVariable("fresh", ry_type(RY_T_INT), false);
        QCOMPARE(again, x);
    }

    // Code 0 accepts the name, 40 rejects a leading digit or sign or a separator character, and 7
    // rejects a name already taken by a variable, operation, type or literal.
    void variableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("plain") << "speed" << 0;
        QTest::newRow("digit first") << "1x" << 40;
        QTest::newRow("sign first") << "-x" << 40;
        QTest::newRow("plus first") << "+x" << 40;
        QTest::newRow("space") << "a b" << 40;
        QTest::newRow("point") << "a.b" << 40;
        QTest::newRow("colon") << "a:b" << 40;
        QTest::newRow("bracket") << "a[b" << 40;
        QTest::newRow("brace") << "a}b" << 40;
        QTest::newRow("comma") << "a,b" << 40;
        QTest::newRow("quote") << "a\"b" << 40;
        QTest::newRow("backtick") << "a`b" << 40;
        QTest::newRow("semicolon") << "a;b" << 40;
        QTest::newRow("opening parenthesis") << "a(b" << 40;
        QTest::newRow("closing parenthesis") << "a)" << 40;
        QTest::newRow("variable") << "x" << 7;
        QTest::newRow("operation") << "puts" << 7;
        QTest::newRow("type") << "float" << 7;
        QTest::newRow("literal") << "TRUE" << 7;
    }

    void variableNames()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        // The error code is global; clearing it keeps a code left by an earlier row from passing
        // the check.
        ry_state.error_code = 0;
        VALCELL* v = newVariable(name.toLatin1().constData(), ry_type(RY_T_INT), false);
        // A cell is returned exactly when the code stays 0.
        QCOMPARE(v != nullptr, code == 0);
        QCOMPARE(ry_state.error_code, code);
        if (v) {
            QCOMPARE(QString::fromLatin1(RyTree::variableName(v)), name);
            // A new variable's flags are exactly RY_CELL_FREE.
            QCOMPARE(v->flags, uint8_t(RY_CELL_FREE));
        }
    }

    // A null base falls back to "var_"; a counter from 0 upward is appended past taken names, and
    // the base is cut so the total stays at most 33 characters: 32 + "0", a 33-character base cut
    // to 32 + "0", and 31 + "10" once ten names are taken.
    void uniqueNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        const QString b32(32, 'n');
        const QString b33(33, 'm');
        QTest::newRow("default base") << QString() << QStringList{"var_0"} << "var_1";
        QTest::newRow("free base") << "count" << QStringList() << "count0";
        QTest::newRow("32 characters") << b32 << QStringList() << b32 + "0";
        QTest::newRow("32 characters, taken") << b32 << QStringList{b32 + "0"} << b32 + "1";
        QTest::newRow("33 characters") << b33 << QStringList() << b33.left(32) + "0";
        QTest::newRow("two digits") << b32 << QStringList{b32 + "0", b32 + "1", b32 + "2", b32 + "3", b32 + "4",
                                                          b32 + "5", b32 + "6", b32 + "7", b32 + "8", b32 + "9"}
                                    << b32.left(31) + "10";
    }

    void uniqueNames()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, taken);
        for (const QString& t : taken)
            QVERIFY(newVariable(t.toLatin1().constData(), ry_type(RY_T_INT), false));
        const QByteArray b = base.toLatin1();
        // A null QString passes a null base, unlike an empty one.
        std::string name = uniqueVariableName(base.isNull() ? nullptr : b.constData());
        QTEST(QString::fromStdString(name), "expected");
        QVERIFY(name.size() <= 33);
    }

    // cellWordOf counts uses here: binding an equal constant shares the existing cell and adds one
    // use, unbinding takes one off, and the cell is not marked free while other uses remain.
    void constants()
    {
        VALCELL* one = at(*tree, "0.1")->value;
        const uint32_t uses = tree->cellWordOf(one);
        // an equal constant is shared, not made twice
        QCOMPARE(bindConstantFromText(at(*tree, "9.1"), "1", ry_type(RY_T_INT)), one);
        QCOMPARE(tree->cellWordOf(one), uses + 1);
        unbindParameter(at(*tree, "9.1"));
        QCOMPARE(tree->cellWordOf(one), uses);
        QVERIFY(!(one->flags & RY_CELL_FREE));

        // The escape "\t" in the text becomes a real tab in the stored string.
        VALCELL* text = bindConstantFromText(at(*tree, "8.0"), "a\\tb", ry_type(RY_T_STR));
        QVERIFY(text);
        QCOMPARE(QByteArray(text->value.s->begin), QByteArray("a\tb"));
        // Text that does not parse as the type binds nothing, and a variable-only parameter (10.0)
        // refuses any constant.
        QVERIFY(!bindConstantFromText(at(*tree, "9.1"), "abc", ry_type(RY_T_FLOAT)));
        QVERIFY(!bindConstantFromText(at(*tree, "10.0"), "5", ry_type(RY_T_INT)));  // a variable only
        // The default int constant is 0.
        QVERIFY(bindDefaultConstant(at(*tree, "9.1"), ry_type(RY_T_INT)));
        QCOMPARE(at(*tree, "9.1")->value->value.i, 0);

        // A new block binds only where a block is required; the new block reports depth 1.
        QVERIFY(!bindNewBlock(at(*tree, "9.1")));  // an int parameter takes no block
        QVERIFY(bindNewBlock(at(*tree, "13.0")));
        QVERIFY(at(*tree, "13.0")->block);
        QCOMPARE(at(*tree, "13.0")->block->depth, 1);

        // A stand-alone cell with no tree: its type selects the parser, so "TRUE" gives 1 for bool
        // and "42" gives 42 for int.
        VALCELL watched{};
        watched.type = ry_type(RY_T_BOOL);
        QVERIFY(setValueFromText("TRUE", &watched));
        QCOMPARE(watched.value.u, 1u);
        watched.type = ry_type(RY_T_INT);
        QVERIFY(setValueFromText("42", &watched));
        QCOMPARE(watched.value.i, 42);
    }

    // Variables visible at 9.1 are s, v, x and y; inside the loop's block s is missing.
    void candidateLists()
    {
        std::vector<VALCELL*> visible = listVariables(at(*tree, "9.1"));
        QStringList names;
        for (VALCELL* v : visible)
            names << QString::fromLatin1(cellName(v));
        QCOMPARE(names, QStringList({"s", "v", "x", "y"}));
        // inside a block: the enclosing statements' variables only
        names.clear();
        for (VALCELL* v : listVariables(at(*tree, "4.4")->block->firstStatement->firstParameter))
            names << QString::fromLatin1(cellName(v));
        QCOMPARE(names, QStringList({"v", "x", "y"}));

        // No statement operation returns a value unless it is also droppable.
        for (FUNCDESC* e : listStatementOperations())
            QVERIFY(!((e->flags & RY_OP_VALUE) && !(e->flags & RY_OP_DROPPABLE)));
        // At a block parameter only operations returning nothing or a block are offered.
        std::vector<FUNCDESC*> forBlock = listOperations(at(*tree, "13.0"));
        for (FUNCDESC* e : forBlock)
            QVERIFY(!e->return_type.type || e->return_type.type == ry_type(RY_T_BLOCK));
        QVERIFY(!listOperations(at(*tree, "9.1")).empty());
        // An end parameter gets no constants, and the type list at "6.1.0" gets no str constants
        // but exactly its three types.
        QVERIFY(listConstants(at(*tree, "0.e")).empty());
        for (VALCELL* k : listConstants(at(*tree, "6.1.0")))
            QVERIFY(k->type != ry_type(RY_T_STR));
        QCOMPARE(listTypes(at(*tree, "6.1.0")).size(), size_t(3));
        QVERIFY(listLiterals(at(*tree, "5.0")).size() >= 2);
        // Replacements for the operation nested at 2.1 include itself and "*" but not "puts".
        std::vector<FUNCDESC*> replacements = listReplacementOperations(at(*tree, "2.1")->nested);
        QVERIFY(std::find(replacements.begin(), replacements.end(), at(*tree, "2.1")->nested->operation) !=
                replacements.end());
        QVERIFY(std::find(replacements.begin(), replacements.end(), ry_find_operation("*")) != replacements.end());
        QVERIFY(std::find(replacements.begin(), replacements.end(), ry_find_operation("puts")) == replacements.end());
    }

    // The search excludes its start: forward from 0.0 it finds 8.0, then 9.1; backward from 9.1 it
    // returns to 8.0. 13.0 is the last unbound place, nested starts such as 12.1.0 reach it, and
    // nothing lies before 0.0.
    void unboundSearch()
    {
        PARHEADER* first = findUnbound(at(*tree, "0.0"), false);
        QCOMPARE(first, at(*tree, "8.0"));
        QCOMPARE(findUnbound(first, false), at(*tree, "9.1"));
        QCOMPARE(findUnbound(at(*tree, "9.1"), true), first);
        QCOMPARE(findUnbound(at(*tree, "13.0"), false), nullptr);
        QCOMPARE(findUnbound(at(*tree, "12.1.0"), false), at(*tree, "13.0"));
        QCOMPARE(findUnbound(at(*tree, "0.0"), true), nullptr);
    }

    // A true result with a nonzero code means the paste went in but a binding was dropped: 15 a
    // constant outside the type list, 7 a variable into a declaration, 16 a variable not yet
    // visible.
    void paste_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("bound");  // the target's variable afterwards, or "" for none
        QTest::newRow("constant into a typed place") << "0.1" << "9.1" << true << 0 << "";
        QTest::newRow("constant outside the type list") << "3.0" << "12.1.0" << true << 15 << "";
        QTest::newRow("visible variable") << "3.1" << "8.0" << true << 0 << "x";
        QTest::newRow("variable into a declaration") << "3.1" << "10.0" << true << 7 << "";
        QTest::newRow("into a full parameter") << "3.1" << "3.1" << false << 82 << "";
        QTest::newRow("element access") << "7.1.0" << "9.1" << true << 0 << "";
        QTest::newRow("value operation as statement") << "n2.1" << "s0" << false << 29 << "";
        QTest::newRow("wrong result type") << "n2.1" << "13.0" << false << 28 << "";
        QTest::newRow("statement as value") << "s3" << "13.0" << false << 30 << "";
        QTest::newRow("block into a block parameter") << "b4.4" << "13.0" << true << 0 << "";
        QTest::newRow("block where none is allowed") << "b4.4" << "9.1" << false << 63 << "";
        QTest::newRow("statement where its variable is unseen") << "s3" << "s0" << true << 16 << "";
        QTest::newRow("statement after its variable") << "s14" << "s9" << true << 0 << "";
    }

    void paste()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, result);
        QFETCH(int, code);
        QFETCH(QString, bound);
        QVERIFY(copyAt(*tree, source));
        placeCursor(*tree, target);
        // A statement is pasted before the one at the cursor, so the pasted copy is found as that
        // statement's previous.
        const bool statement = target.startsWith('s');
        OperationCall* before = statement ? statementAt(tree->root, target.mid(1).toInt()) : nullptr;
        QCOMPARE(tree->paste(), result);
        QCOMPARE(ry_state.error_code, code);
        // Rows aimed at statement 3 skip the check, since 3.1 keeps its own variable after the
        // refused paste.
        if (!statement && !target.startsWith('3'))
            QCOMPARE(variableOf(at(*tree, target)), bound);
        if (statement && result) {
            OperationCall* pasted = before->previous;
            QVERIFY(pasted);
            // The pasted statement must have its copy field at 0.
            QCOMPARE(pasted->copy, uint8_t(0));
        }
    }

    // Two uses of one variable in a copied statement share one private cell
    // and bind to the one visible variable again.
    void pastedStatementBindsVariablesByName()
    {
        // In the clipboard copy both uses of x share one cell with a single use.
        QVERIFY(copyAt(*tree, "s14"));
        OperationCall* copy = tree->clipboardOperation;
        QVERIFY(copy);
        QCOMPARE(parameterAt(copy, 1)->value, parameterAt(copy, 2)->value);
        QCOMPARE(tree->cellWordOf(parameterAt(copy, 1)->value), 1u);
        placeCursor(*tree, "s9");
        QVERIFY(tree->paste());
        // Pasted before statement 9, the copy is now index 9, and both uses rebind to the declared
        // x.
        OperationCall* pasted = statementAt(tree->root, 9);
        VALCELL* x = at(*tree, "0.0")->value;
        QCOMPARE(parameterAt(pasted, 1)->value, x);
        QCOMPARE(parameterAt(pasted, 2)->value, x);

        // before the declaration: both uses stay empty
        placeCursor(*tree, "s0");
        QVERIFY(tree->paste());
        QCOMPARE(ry_state.error_code, 16);
        OperationCall* early = statementAt(tree->root, 0);
        QVERIFY(!parameterAt(early, 1)->value && !parameterAt(early, 2)->value);
        // The same clipboard served both pastes until cleared here.
        tree->clearClipboard();
        QVERIFY(!tree->clipboardOperation);
    }

    // A copied variable binds only to a namesake of its own type: after x is
    // declared anew as a string, the copy of the int x stays unbound.
    void pastedVariableBindsOnlyItsOwnType()
    {
        // The copied use of x is taken first; then the declaration at statement 0 is unlinked and
        // freed, leaving x undeclared.
        QVERIFY(copyAt(*tree, "3.1"));
        OperationCall* original = statementAt(tree->root, 0);
        deleteOperation(original);
        freeOperation(original);
        // Takes the last statement operation flagged as a type whose result is str, which declares
        // a string variable.
        FUNCDESC* declareString = nullptr;
        for (FUNCDESC* e : listStatementOperations())
            if ((e->flags & RY_OP_TYPE) && e->return_type.type == ry_type(RY_T_STR))
                declareString = e;
        QVERIFY(declareString);
        OperationCall* declaration = insertStatementBefore(statementAt(tree->root, 0), declareString, true);
        QVERIFY(declaration);
        // A declaration inserted without parameters gets one, so there is a place to declare x.
        if (isEndParameter(declaration->firstParameter))
            addParameters(declaration, 1);
        VALCELL* x = declareVariable(declaration->firstParameter, "x", false);
        QVERIFY(x);
        QCOMPARE(x->type, ry_type(RY_T_STR));
        // The namesake is a string, so the int copy of x gets code 7 and the place stays empty.
        placeCursor(*tree, "8.0");  // puts ...: any type may stand there
        QVERIFY(tree->paste());
        QCOMPARE(ry_state.error_code, 7);
        QVERIFY(!at(*tree, "8.0")->value);
    }

    // A declaration pasted where its names are free declares them anew.
    void pastedDeclarationDeclaresItsVariables()
    {
        // The declaration is copied, then deleted so x and y are free names again.
        QVERIFY(copyAt(*tree, "s0"));
        OperationCall* original = statementAt(tree->root, 0);
        deleteOperation(original);
        freeOperation(original);
        QVERIFY(!at(*tree, "1.0")->value);  // "x = (x + 2)" lost its variable
        placeCursor(*tree, "s14");
        // The cursor is moved from statement 14 to the root's end record, so the paste appends
        // after the last statement; with statement 0 gone, the pasted copy is index 14.
        tree->cursorOperation = &tree->root->endRecord;
        QVERIFY(tree->paste());
        OperationCall* pasted = statementAt(tree->root, 14);
        QCOMPARE(QString::fromLatin1(cellName(parameterAt(pasted, 0)->value)), QString("x"));
        QCOMPARE(QString::fromLatin1(cellName(parameterAt(pasted, 2)->value)), QString("y"));
        QCOMPARE(parameterAt(pasted, 0)->value->type, ry_type(RY_T_INT));
        // The initial value pasted with the declaration stays a constant.
        QVERIFY(isConstantCell(parameterAt(pasted, 1)->value));
    }

    void arrayElementChecks()
    {
        // an access built by hand: a single variable is refused where a whole array must be
        PARHEADER* p = at(*tree, "9.1");
        // The access built at 9.1 gets its two parameters inside an unguarded section, where
        // checks would otherwise refuse them.
        OperationCall* access = makeArrayElement(new OperationCall, nullptr, p);
        tree->enterUnguarded();
        appendParameter(access);
        appendParameter(access);
        tree->leaveUnguarded();
        QVERIFY(copyAt(*tree, "3.1"));
        placeCursor(*tree, "9.1.0");
        // A single variable pasted where the whole array must stand goes in with code 42 and
        // leaves the place empty.
        QVERIFY(tree->paste());
        QCOMPARE(ry_state.error_code, 42);
        QVERIFY(!at(*tree, "9.1.0")->value);
        // Copying the array parameter puts the whole element access on the clipboard.
        QVERIFY(copyAt(*tree, "7.1.0"));  // the array variable: copied as its access
        QVERIFY(tree->clipboardOperation);
        QCOMPARE(tree->clipboardOperation->kind, int32_t(RY_KIND_ELEMENT));
    }

    // Forwards then backwards past the start shrinks the run one statement at a time.
    void selection()
    {
        // The cursor is set by hand on statement 3; selectNext extends the run one statement at a
        // time and returns the newly selected one.
        tree->cursorOperation = statementAt(tree->root, 3);
        tree->cursorBlock = nullptr;
        tree->cursorParameter = nullptr;
        QCOMPARE(tree->selectNext(), statementAt(tree->root, 4));
        QCOMPARE(tree->selectNext(), statementAt(tree->root, 5));
        QCOMPARE(tree->selectionCount(), 2);
        QVERIFY(statementAt(tree->root, 4)->selected && statementAt(tree->root, 5)->selected);
        // copyAt moves the cursor to statement 5 but keeps the selection, and the copied run
        // becomes a clipboard block of statements 4 and 5 followed by its end.
        QVERIFY(copyAt(*tree, "s5"));
        QVERIFY(tree->clipboardBlock);
        QCOMPARE(statementAt(tree->clipboardBlock, 0)->operation, statementAt(tree->root, 4)->operation);
        QVERIFY(isBlockEnd(statementAt(tree->clipboardBlock, 2)));

        tree->cursorOperation = statementAt(tree->root, 5);
        tree->cursorBlock = nullptr;
        tree->cursorParameter = nullptr;
        // Going backwards shrinks the run first: 5, then 4 are unselected and the count reaches 0;
        // one more step selects statement 2 and the count turns to -1, a run before the start.
        QCOMPARE(tree->selectPrevious(), statementAt(tree->root, 4));
        QVERIFY(!statementAt(tree->root, 5)->selected);
        QCOMPARE(tree->selectPrevious(), statementAt(tree->root, 3));
        QCOMPARE(tree->selectionCount(), 0);
        QVERIFY(!statementAt(tree->root, 4)->selected);
        QCOMPARE(tree->selectPrevious(), statementAt(tree->root, 2));
        QCOMPARE(tree->selectionCount(), -1);
        QVERIFY(statementAt(tree->root, 2)->selected);
        // unselect returns the statement it released, then null once none is selected.
        QCOMPARE(tree->unselect(), statementAt(tree->root, 2));
        QVERIFY(!statementAt(tree->root, 2)->selected);
        QCOMPARE(tree->unselect(), nullptr);

        // From the last statement there is nothing to select next.
        tree->cursorOperation = statementAt(tree->root, 14);
        QCOMPARE(tree->selectNext(), nullptr);
    }

    // An edited tree still round-trips: generated, saved and loaded back equal.
    void editedTreeSavesAndReloads()
    {
        // The tree is edited, compiled and dumped; saving clears modified, and the tree is
        // destroyed before the saved file is loaded and its dump compared.
        QVERIFY(copyAt(*tree, "s3"));
        placeCursor(*tree, "s9");
        QVERIFY(tree->paste());
        QVERIFY(bindConstantFromText(at(*tree, "10.1"), "5", ry_type(RY_T_INT)));
        QVERIFY(tree->compile());
        const std::string edited = dumpTree(*tree);
        const QByteArray path = dir.filePath("edited.cp").toLocal8Bit();
        QVERIFY(tree->saveProgram(path.constData()));
        QVERIFY(!tree->modified);
        tree.reset();
        RyTree loaded(path.constData(), nullptr);
        QCOMPARE(dumpTree(loaded), edited);
    }

    // Code past the page's end: generation fails with 47 on the operation being generated.
    void codePageOverflow()
    {
        // 12000 copies of statement 3 make the generated code too large: compile fails with 47,
        // keeps the cursor on an operation, leaves the tree uncompiled and run refuses it.
        QVERIFY(copyAt(*tree, "s3"));
        placeCursor(*tree, "s9");
        for (int i = 0; i < 12000; ++i)
            QVERIFY(tree->paste());
        QVERIFY(!tree->compile());
        QCOMPARE(ry_state.error_code, 47);
        QVERIFY(tree->cursorOperation);
        QVERIFY(!tree->compiled);
        QVERIFY(!tree->run());
    }
};

// Runs without a GUI application, since only the tree is tested here.
QTEST_GUILESS_MAIN(EditTest)
#include "tst_debugger_edit.moc"
