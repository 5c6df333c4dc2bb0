// The frame of the Ry extension libraries, driven the way the engine's loader
// drives it: exports, registration, the type lookup, the callback copy, the
// guard of a library serving no block, error tables and text results.

#include <QLibrary>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <cstring>

#include "fakeengine.h"
#include "framefixture.h"
#include "ry/callbacks.h"
#include "ry/extension.h"

namespace {

const QString fixturePath = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/ryextframe/ry_framefixture.so");

// Runs nm on the shared object and returns the sorted names of its defined dynamic symbols, taking
// the first space-separated field of each POSIX-format line. If nm does not finish within 10 s the
// list is empty, which fails any comparison with the six frame exports.
QStringList definedExports(const QString &path)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral("--format=posix"), path});
    if (!nm.waitForFinished(10000))
        return {};
    QStringList names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            names << QString::fromLatin1(line.split(' ').first());
    names.sort();
    return names;
}

// takeNumber sets this once the test binds it as the fixture's slot 0; it shows which number
// fxnumber passed on.
uint32_t handedNumber = 0;
void takeNumber(uint32_t n) { handedNumber = n; }

} // namespace

// Loads the fixture library once and drives its exports against one FakeEngine. The engine and the
// library's state persist across test functions, so each test that depends on that state calls
// initialise again.
class FrameTest : public QObject {
    Q_OBJECT

    QLibrary library{fixturePath};
    FakeEngine engine;
    RyGetFunctionSegment getSegment = nullptr;
    RyDynamicSegmentInit init = nullptr;
    void (*specInit)(void **) = nullptr;
    void (*setMessages)(const char **, int) = nullptr;
    TYPDESC *(*findType)(const char *) = nullptr;
    void **onInterrupt = nullptr;

    void initialise(void **callbacks)
    {
        // Hands the fixture the same FakeEngine words each time. Repeated calls overwrite the
        // stored references, but a null table leaves the callback copy as it was.
        initialiseLibrary(init, engine, callbacks);
    }
    RyOperation operation(const char *name) { return operationOf(getSegment, name); }
    // Asks a segment export for a copy of its FUNCSEG and scans the entries for an exact name
    // match; returns null when none matches.
    static RyOperation operationOf(RyGetFunctionSegment segmentOf, const char *name)
    {
        FUNCSEG segment{};
        segmentOf(&segment);
        for (uint32_t i = 0; i < segment.count; ++i)
            if (std::strcmp(segment.entries[i].name, name) == 0)
                return segment.entries[i].function;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Every later test uses these resolved pointers, and a failure in initTestCase stops the
        // whole run here.
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        getSegment = reinterpret_cast<RyGetFunctionSegment>(library.resolve("_ry_getfuncseg"));
        init = reinterpret_cast<RyDynamicSegmentInit>(library.resolve("_ry_dynseginit"));
        specInit = reinterpret_cast<void (*)(void **)>(library.resolve("_ry_specseginit"));
        setMessages = reinterpret_cast<void (*)(const char **, int)>(library.resolve("set_plugin_errmess"));
        findType = reinterpret_cast<TYPDESC *(*)(const char *)>(library.resolve("typentry"));
        onInterrupt = reinterpret_cast<void **>(library.resolve("on_interrupt"));
        QVERIFY(getSegment && init && specInit && setMessages && findType && onInterrupt);
    }

    // Every library exports exactly the frame's names; the console library
    // also the parameter table of its outwin.
    void exportsExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("own");
        QTest::newRow("fixture") << fixturePath << QStringList();
        QTest::newRow("ry_beep") << QStringLiteral(VOREL_APP_DIR "/ryext/ry_beep.so") << QStringList();
        QTest::newRow("ry_controlinterface") << QStringLiteral(VOREL_APP_DIR "/ryext/ry_controlinterface.so")
                                             << QStringList();
        QTest::newRow("ry_hostconsole") << QStringLiteral(VOREL_APP_DIR "/ryext/ry_hostconsole.so")
                                        << QStringList{"_l_out_win"};
    }
    void exportsExactly()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, own);
        // The six frame exports are sorted together with the library's own names, so any extra or
        // missing dynamic symbol fails the comparison.
        QStringList expected = QStringList{"_ry_dynseginit", "_ry_getfuncseg", "_ry_specseginit",
                                           "on_interrupt",   "set_plugin_errmess", "typentry"} + own;
        expected.sort();
        QCOMPARE(definedExports(path), expected);
    }

    // Before initialisation: the segment is unregistered, the type lookup finds
    // nothing and an operation of an unbound library fails instead of crashing.
    // Then initialisation registers, stores the engine's words and keeps a copy
    // of the table that a later call without a table leaves alone.
    void registrationAndCallbackCopy()
    {
        FUNCSEG before{};
        // The export fills and returns the caller's FUNCSEG. Before _ry_dynseginit, registered is
        // still 0 and on_interrupt is null, and typentry finds nothing because ry_engine.types is
        // null.
        QCOMPARE(getSegment(&before), &before);
        QCOMPARE(before.name, "ryframefixture");
        QCOMPARE(before.count, 3u);
        QCOMPARE(before.registered, 0u);
        QCOMPARE(*onInterrupt, nullptr);
        QCOMPARE(findType("str"), nullptr);

        // A null table leaves the fixture without callbacks, so fxnumber must report the library
        // as unbound.
        initialise(nullptr);
        FUNCSEG after{};
        getSegment(&after);
        QCOMPARE(after.registered, 1u);
        QCOMPARE(*onInterrupt, static_cast<void *>(&engine.pending));

        VALCELL number{};
        number.value.u = 77;
        void *parameters[] = {&number};
        RyOperation handNumber = operation("fxnumber");
        // The code is reset so that the 1 read below can only come from ry_unbound.
        engine.code = 0;
        QCOMPARE(handNumber(nullptr, parameters, 1), 0);
        QCOMPARE(engine.code, 1);
        // The table set here is the frame's own: entry 1 holds the text and entry 2 ends the
        // table.
        QVERIFY(engine.messages && engine.messages[1] && std::strlen(engine.messages[1]) > 0);
        QCOMPARE(engine.messages[2], nullptr);

        FixtureTable table{takeNumber};
        // Copies sizeof(FixtureTable) bytes of this table into the fixture's copy, binding slot 0
        // to takeNumber.
        specInit(reinterpret_cast<void **>(&table));
        QCOMPARE(handNumber(nullptr, parameters, 1), 1);
        QCOMPARE(handedNumber, 77u);

        // A null table skips the copy, so the earlier binding stays and 78 still reaches
        // takeNumber.
        specInit(nullptr);
        number.value.u = 78;
        QCOMPARE(handNumber(nullptr, parameters, 1), 1);
        QCOMPARE(handedNumber, 78u);
    }

    // A shipped library that no block serves fails each operation that needs
    // its block with the frame's text; the bell has no block and succeeds.
    void unboundLibraries_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("operation");
        QTest::addColumn<int>("result");
        // Each operation that needs a block must return 0 with code 1; beep returns 1 and leaves
        // the code at 0.
        for (const char *name : {"color", "outwin", "clearwin"})
            QTest::newRow(name) << "ry_hostconsole" << QByteArray(name) << 0;
        for (const char *name : {"send", "oninput", "getinput"})
            QTest::newRow(name) << "ry_controlinterface" << QByteArray(name) << 0;
        QTest::newRow("beep") << "ry_beep" << QByteArray("beep") << 1;
    }
    void unboundLibraries()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, operation);
        QFETCH(int, result);
        QLibrary shipped(QStringLiteral(VOREL_APP_DIR "/ryext/") + library + QStringLiteral(".so"));
        QVERIFY2(shipped.load(), qPrintable(shipped.errorString()));
        FakeEngine unbound;
        // Each row gets a fresh FakeEngine and a null table, so the shipped library is initialised
        // with no bound block.
        initialiseLibrary(reinterpret_cast<RyDynamicSegmentInit>(shipped.resolve("_ry_dynseginit")), unbound, nullptr);
        const RyOperation function = operationOf(
            reinterpret_cast<RyGetFunctionSegment>(shipped.resolve("_ry_getfuncseg")), operation.constData());
        QVERIFY(function);
        VALCELL argument{};
        void *parameters[] = {&argument};
        VALCELL answer{};
        QCOMPARE(function(&answer, parameters, 1), result);
        QCOMPARE(unbound.code, result ? 0 : 1);
        const QByteArray text = result ? "" : "Библиотека не связана ни с одним блоком схемы";
        // For the failing rows, the text is the frame's unbound message, code 1 of
        // ry_frame_messages.
        QCOMPARE(QByteArray(ry_library_message(unbound.messages, 1)), text);
    }

    void typeLookup_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("str") << QByteArray("str") << 0;
        QTest::newRow("float") << QByteArray("float") << 5;
        QTest::newRow("case differs") << QByteArray("STR") << -1;
        QTest::newRow("prefix") << QByteArray("st") << -1;
        QTest::newRow("unknown") << QByteArray("nosuchtype") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
    }
    void typeLookup()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, index);
        initialise(nullptr);
        // A found type must be the very element of the engine's array, because typentry returns a
        // pointer into the table it was given.
        QCOMPARE(findType(name.constData()), index < 0 ? nullptr : &engine.types[index]);
        QCOMPARE(findType(nullptr), nullptr);
    }

    // A library's failure names its own table, which ends with a null entry.
    void errorTables()
    {
        initialise(nullptr);
        // fxfail reports code 2 of the fixture's table {"", "first", "second", null}.
        QCOMPARE(operation("fxfail")(nullptr, nullptr, 0), 0);
        QCOMPARE(engine.code, fixtureFailureCode);
        QCOMPARE(engine.messages[fixtureFailureCode], "second");
        QCOMPARE(engine.messages[fixtureFailureCode + 1], nullptr);
        // Readers by code stop at the null entry: a code past it has no text of its own.
        QCOMPARE(ry_library_message(engine.messages, fixtureFailureCode), "second");
        QCOMPARE(ry_library_message(engine.messages, fixtureFailureCode + 1), nullptr);
        QCOMPARE(ry_library_message(engine.messages, fixtureFailureCode + 7), nullptr);
        // The test expects no text for code 0, even though entry 0 of the table is the empty
        // string.
        QCOMPARE(ry_library_message(engine.messages, 0), nullptr);

        const char *own[] = {"", "a", "b", "c", "d", nullptr};
        // set_plugin_errmess can also be called directly; it swaps in another table and code
        // without checking either.
        setMessages(own, 4);
        QCOMPARE(engine.code, 4);
        QCOMPARE(engine.messages[4], "d");
    }

    // A str result keeps at most 1024 characters of its text.
    void textResults_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("short") << 5 << 5;
        QTest::newRow("exactly 1024") << 1024 << 1024;
        QTest::newRow("1030") << 1030 << 1024;
    }
    void textResults()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        initialise(nullptr);
        QByteArray text(length, 'x');
        ry_str_value in{RY_STR_VIEW, text.data(), text.data() + length, text.data() + length, text.data()};
        VALCELL argument{};
        argument.value.s = &in;
        QByteArray buffer(1025, '?');
        // The result buffer has 1025 bytes with limit at offset 1024, giving a capacity of 1024
        // plus room for the terminator. Its end and position start at values that ry_set_text must
        // reset.
        ry_str_value out{RY_STR_OWNED, buffer.data(), buffer.data(), buffer.data() + 1024, buffer.data() + 7};
        VALCELL result{};
        result.value.s = &out;
        void *parameters[] = {&argument};
        QCOMPARE(operation("fxtext")(&result, parameters, 1), 1);
        // For 1030 characters, the capacity is min(1024, 1024) = 1024, so end - begin is 1024, and
        // *end, which is also *limit, is 0.
        QCOMPARE(int(out.end - out.begin), kept);
        QCOMPARE(out.position, out.begin);
        QCOMPARE(*out.end, '\0');
        QCOMPARE(QByteArray(out.begin), text.left(kept));
    }
};

QTEST_GUILESS_MAIN(FrameTest)
#include "tst_ryextframe.moc"
