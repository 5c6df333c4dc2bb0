// The sixteen widget-control libraries, loaded from the application directory
// into the real engine, each bound to a recording callback table laid out as
// its control block's: every operation of every library is called from a Ry
// program, and the test sees which slot it reached, with which typed
// arguments, and what the program got back.

#include <QLibrary>
#include <QTextCodec>
#include <QtTest>

#include <array>
#include <cstring>
#include <utility>

#include "ry/engine.h"
#include "ry/extension.h"
#include "widgetcallbacks.h"

namespace {

// What a control block's slot takes and gives: the test's own reading of the
// blocks' tables. W is an int word (truth values too).
enum K { T, W, U, D, Z, AI, AU, AB, AD, AT, AX, kinds };
// The most slots any library's table has; the combo box uses all 16. The recorders array is laid
// out as kinds blocks of maxSlots entries, one block per kind.
constexpr int maxSlots = 16;

// The test's own record of one library: which file to load, which segment name it must report, and
// what each table slot takes or gives.
struct Expected {
    const char *file;
    const char *segment;
    // One kind per slot, in slot order; the vector's size is how many slots of the table get a
    // recorder.
    std::vector<K> slotKinds;
};

// clang-format off
const Expected libraries[] = {
    {"ry_panelcombo", "rywcomboctrlctrl", {T, Z, W, W, W, U, D, T, T, W, W, AI, AX, AT, AT, AI}},
    {"ry_panelfltedit", "ryfloateditctrl", {D, D, D, D, U, T, T, AD, T, W, W, W}},
    {"ry_paneldial", "rywdialcontrol", {W, W, W, W, W, W, W, W, T, W, W, AI}},
    {"ry_panelslider", "rywslidercontrol", {W, W, W, W, W, W, W, W, W, T, W, W, AI}},
    {"ry_panelintedit", "ryinteditctrl", {W, W, W, W, T, T, AI, T, W, W, W}},
    {"ry_paneltextedit", "rytxteditctrl", {T, T, W, W, AT, T, W, W}},
    {"ry_panelprogress", "ryprogressbarctrl", {AT, W, W, W, T, W, W}},
    {"ry_panelcheckbox", "rywcheckboxcontrol", {T, T, W, W, W, AU}},
    {"ry_paneltextlabel", "rytxtlabelctrl", {T, W, U, U, U, T, W, W}},
    {"ry_panelbutton", "rywbuttoncontrol", {T, T, W, W, W, AB}},
    {"ry_panelradiobtn", "rywradiobtncontrol", {T, T, W, W, W, AB}},
    {"ry_panellcdint", "rylcdintegerctrl", {W, U, T, W, W}},
    {"ry_panellcdflt", "rylcdfloatctrl", {D, T, W, W}},
    {"ry_panelconsole", "rywconsolectrl", {T, Z, T, W, W}},
    {"ry_panelline", "rywlinectrl", {U, W, U, W, W}},
    {"ry_pgroupbox", "rywgrboxcontrol", {T, T, W, W, W}},
};
// clang-format on

QTextCodec *national() { return QTextCodec::codecForName("windows-1251"); }

// ---- the recording callback table ----

QStringList calls;
// The values the asking recorders give back. operations() resets them to these defaults for every
// row, then applies the row's "type:", "data:" and "text:" overrides. For the combo box, integer
// is also what its type slot 11 answers.
struct Answers {
    int32_t integer = -7;
    // This is above the int range, so a program reading it as an int sees 4000000000 - 4294967296
    // = -294967296, as the check box row expects.
    uint32_t unsignedInt = 4000000000u;
    bool truth = true;
    double real = 2.5;
    // Encoded to windows-1251 bytes, the same encoding the program source and the recorded texts
    // go through.
    QByteArray text = national()->fromUnicode(QStringLiteral("ответ"));
    uint64_t data = 0;
} answers;

// Appends one call as "slot:what @instance"; for example, slot 2 given int 3 for instance 1 gives
// "2:int 3 @1".
void record(int slot, const QString &what, uint32_t instance)
{
    calls << QStringLiteral("%1:%2 @%3").arg(slot).arg(what).arg(instance);
}

// Writes as a control block does: at most RYW_TEXT_BYTES bytes, the zero only when shorter.
void writeText(char *buffer)
{
    // Clamped to RYW_TEXT_BYTES. A longer answer fills the buffer with no zero after it, so the
    // library must stop its own reading there; the 1030-character progress row checks this.
    const size_t n = std::min<size_t>(size_t(answers.text.size()), RYW_TEXT_BYTES);
    std::memcpy(buffer, answers.text.constData(), n);
    // As a block does, the zero is written only when there is room for it after the text.
    if (n < RYW_TEXT_BYTES)
        buffer[n] = 0;
}

// Builds one captureless lambda for each kind and slot, turned into a plain function pointer by
// unary + and then into void *. The slot number is a template argument because a captureless
// lambda cannot hold it. Each signature takes the instance number last.
template <K kind, int S>
void *recorder()
{
    // Texts arrive as windows-1251 bytes and are decoded before being recorded.
    if constexpr (kind == T)
        return reinterpret_cast<void *>(+[](const char *t, uint32_t i) {
            record(S, "text " + national()->toUnicode(t), i);
        });
    else if constexpr (kind == W)
        return reinterpret_cast<void *>(+[](int32_t v, uint32_t i) { record(S, "int " + QString::number(v), i); });
    else if constexpr (kind == U)
        return reinterpret_cast<void *>(+[](uint32_t v, uint32_t i) { record(S, "uint " + QString::number(v), i); });
    else if constexpr (kind == D)
        return reinterpret_cast<void *>(+[](double v, uint32_t i) { record(S, "double " + QString::number(v), i); });
    else if constexpr (kind == Z)
        return reinterpret_cast<void *>(+[](uint32_t i) { record(S, "zero", i); });
    else if constexpr (kind == AI)
        return reinterpret_cast<void *>(+[](uint32_t i) { return record(S, "ask", i), answers.integer; });
    else if constexpr (kind == AU)
        return reinterpret_cast<void *>(+[](uint32_t i) { return record(S, "ask", i), answers.unsignedInt; });
    else if constexpr (kind == AB)
        return reinterpret_cast<void *>(+[](uint32_t i) { return record(S, "ask", i), answers.truth; });
    else if constexpr (kind == AD)
        return reinterpret_cast<void *>(+[](uint32_t i) { return record(S, "ask", i), answers.real; });
    else if constexpr (kind == AT)
        return reinterpret_cast<void *>(+[](char *buffer, uint32_t i) { record(S, "ask text", i), writeText(buffer); });
    else
        return reinterpret_cast<void *>(+[](uint32_t i) { return record(S, "ask data", i), answers.data; });
}

template <size_t... I>
std::array<void *, sizeof...(I)> allRecorders(std::index_sequence<I...>)
{
    return {recorder<K(I / maxSlots), int(I % maxSlots)>()...};
}
// Every kind at every slot is made in advance, so a table can be filled by plain indexing at load
// time.
const auto recorders = allRecorders(std::make_index_sequence<kinds * maxSlots>());

// ---- the engine's side ----

void *tables[std::size(libraries)][maxSlots];
// Problems found while loading and registering the libraries. initTestCase fails with them joined,
// one per line.
QStringList loadFaults;

// "keep" shows the program's value the way the test compares it.
int keep(void *, void **parameters, uint32_t)
{
    // Reads the first parameter's cell and records its value by the cell's type. A bool comes from
    // its first byte. A cell of any other type adds nothing to calls.
    const VALCELL *c = static_cast<VALCELL *>(parameters[0]);
    if (c->type == ry_type(RY_T_STR))
        calls << "keep str " + national()->toUnicode(c->value.s->begin);
    else if (c->type == ry_type(RY_T_BOOL))
        calls << "keep bool " + QString::number(c->value.bytes[0]);
    else if (c->type == ry_type(RY_T_INT))
        calls << "keep int " + QString::number(c->value.i);
    else if (c->type == ry_type(RY_T_UINT))
        calls << "keep uint " + QString::number(c->value.u);
    else if (c->type == ry_type(RY_T_FLOAT))
        calls << "keep float " + QString::number(c->value.f);
    // Returns 1, as the library operations do when they succeed.
    return 1;
}
// A single parameter descriptor with no type name; the rows hand keep str, int, uint, bool and
// float values through it.
PARDESC anyParameter[] = {{{nullptr}, 0, 0, nullptr, nullptr}};
// The test's one operation, "keep". It takes one parameter and is used as "keep (operation ...)"
// or "keep r" to put the program's value into calls.
FUNCDESC keepEntry[] = {{"keep", keep, {nullptr}, 1, 0, anyParameter, 0, {}, nullptr, nullptr}};

// Loads the libraries as the engine's loader does, each bound to its recording table.
FUNCSEG *loadSegments(uint32_t *count)
{
    // One record for the keep segment plus one per library. calloc zeroes them, so a record that
    // is never filled stays all zero. The block goes back to the engine through the return value.
    auto *segments = static_cast<FUNCSEG *>(std::calloc(std::size(libraries) + 1, sizeof(FUNCSEG)));
    uint32_t n = 0;
    // The keep segment is registered first, as record 0, before any library.
    segments[n++] = {"_rywtest", keepEntry, 1, 0};
    ry_register_segment(&segments[0], 0);
    for (size_t l = 0; l < std::size(libraries); ++l) {
        const Expected &e = libraries[l];
        // Only the library's own slots are filled. The slots after them keep the zeros that static
        // storage starts with.
        for (size_t s = 0; s < e.slotKinds.size(); ++s)
            tables[l][s] = recorders[size_t(e.slotKinds[s]) * maxSlots + s];
        // The library's path under the application directory's ryext folder. The QLibrary object
        // stays alive, so the library stays loaded for the engine's use.
        auto *library = new QLibrary(QStringLiteral(VOREL_APP_DIR "/ryext/") + e.file);
        auto get = reinterpret_cast<RyGetFunctionSegment>(library->resolve(RY_EXPORT_GETFUNCSEG));
        auto init = reinterpret_cast<RyDynamicSegmentInit>(library->resolve(RY_EXPORT_DYNSEGINIT));
        // A library missing either export is recorded and skipped. n is not advanced, so the next
        // library reuses this segment record.
        if (!get || !init) {
            loadFaults << QStringLiteral("%1: %2").arg(e.file, library->errorString());
            continue;
        }
        // get fills this record with the library's segment. init then hands the library the engine
        // state and this library's recording table as its callback table.
        FUNCSEG &segment = segments[n];
        get(&segment);
        init(&ry_state.type_table, tables[l], &ry_state.ext_error_messages, &ry_state.error_code,
             &ry_state.block_executor, &ry_state.value_slots, ry_assign_value,
             reinterpret_cast<int *>(&ry_state.stop_flag), reinterpret_cast<VALCELL **>(&ry_state.pending_block),
             &ry_state.interrupt_callback);
        // A registration failure is recorded, but n still advances past the record.
        if (!ry_register_segment(&segment, 0))
            loadFaults << QStringLiteral("%1: its records do not register").arg(e.file);
        // The reported segment name must match the expected one, since libraries bind by it.
        if (QLatin1String(segment.name) != QLatin1String(e.segment))
            loadFaults << QStringLiteral("%1: segment %2").arg(e.file, segment.name);
        ++n;
    }
    *count = n;
    // count includes the keep segment, so it is one more than the number of libraries that loaded.
    return segments;
}

// Collects the engine's output through output_callback; run() empties it before each program, so
// error messages show only that program's output.
std::string engineOutput;

// Compiles and runs a program; the engine's error text or empty.
QString run(const QString &program)
{
    // Each program gets a freshly reset and initialized environment, so no variable or state
    // carries over from an earlier row.
    engineOutput.clear();
    ry_reset_environment();
    if (!ry_init_environment(RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_CODE_BYTES))
        return QStringLiteral("no environment");
    // Static, so the bytes passed to the compiler stay valid after run() returns. Byte 26 is
    // appended after the encoded text.
    static QByteArray source;
    source = national()->fromUnicode(program) + char(26);
    // A nonzero code from the compiler or the run becomes a message with the code and the engine's
    // output. The rows compare this against an empty string.
    if (const int code = ry_compile(source.data()))
        return QStringLiteral("compile error %1: %2").arg(code).arg(QString::fromStdString(engineOutput));
    if (const int code = ry_run(0))
        return QStringLiteral("run error %1: %2").arg(code).arg(QString::fromStdString(engineOutput));
    return QString();
}

// Returns the 64-bit pattern of a double as a decimal number, so a "data:" answer can carry a
// float for the combo's data slot to hand back.
QString doubleBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::number(bits);
}

} // namespace

// QtTest runs the private slots in the order they are declared, which the coverage check relies
// on.
class TstWidgetControlLibraries : public QObject {
    Q_OBJECT

    QStringList called; // operations the cases reached

private slots:
    void initTestCase();
    void operations_data();
    void operations();
    // This slot reads called, which only operations() fills, so it must stay declared after
    // operations.
    void everyOperationIsCovered();
    void cleanupTestCase();
};

// The empty program makes the engine go through its segment pass, which is loadSegments; any load
// fault collected there fails the whole test case.
void TstWidgetControlLibraries::initTestCase()
{
    // A captureless lambda, so it converts to the engine's plain callback pointer.
    ry_state.output_callback = [](const char *text) { engineOutput += text; };
    ry_state.segment_pass = loadSegments;
    QCOMPARE(run(QString()), QString());
    QVERIFY2(loadFaults.isEmpty(), qPrintable(loadFaults.join('\n')));
}

void TstWidgetControlLibraries::operations_data()
{
    // Also joined with newlines to make the text the coverage check searches.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected"); // the calls and kept values, joined by '|'
    // Parts are separated by spaces, so an answer text cannot contain one; the long x and y texts
    // have none.
    QTest::addColumn<QString>("answer");   // "text:..." "data:bits" "type:n" set before the run

    // The program text doubles as the row name. A row without an answer runs with the default
    // Answers.
    const auto row = [](const char *program, const QString &expected, const QString &answer = QString()) {
        QTest::newRow(program) << QString::fromUtf8(program) << expected << answer;
    };
    // The list.
    row("comboAddText 1 \"один\";", "0:text один @1");
    // AddTexts calls slot 0 once for each str parameter, in order: five texts give five calls.
    row("comboAddText 2 \"a\" \"b\" \"c\" \"d\" \"e\";", "0:text a @2|0:text b @2|0:text c @2|0:text d @2|0:text e @2");
    row("comboClearAll 2;", "1:zero @2");
    // comboSetCurrent takes a uint but calls its slot as SendInt, so the slot records "int".
    row("comboSetCurrent 1 3;", "2:int 3 @1");
    // SetData picks the slot by the value's type, from slot 3 upward: bool 3, int 4, uint 5, float
    // 6, str 7, as the next rows show.
    row("comboSetCurrentData 1 TRUE;", "3:int 1 @1");
    row("int v -3; comboSetCurrentData 1 v;", "4:int -3 @1");
    row("uint u 4000000000; comboSetCurrentData 1 u;", "5:uint 4000000000 @1");
    row("comboSetCurrentData 1 2.5;", "6:double 2.5 @1");
    row("comboSetCurrentData 1 \"данные\";", "7:text данные @1");
    row("comboSetToolTip 0 \"подсказка\";", "8:text подсказка @0");
    row("comboSetEnabled 0 FALSE;", "9:int 0 @0");
    row("comboSetVisible 0 TRUE;", "10:int 1 @0");
    row("keep (comboGetText 2);", "14:ask text @2|keep str ответ");
    row("keep (comboGetCurrent 1);", "15:ask @1|keep int -7");
    // The data of the current item, converted to the target's type; without one nothing is fetched.
    row("int r; r = (comboGetCurrentData 0);", "11:ask @0", "type:6");
    // With type 3 and data 42, slot 12's bits are converted into the str target as "42".
    row("str r \"x\"; r = (comboGetCurrentData 0); keep r;", "11:ask @0|12:ask data @0|keep str 42", "type:3 data:42");
    // The data 4294967294 read as type 3 into an int gives -2.
    row("int r; r = (comboGetCurrentData 1); keep r;", "11:ask @1|12:ask data @1|keep int -2",
        "type:3 data:" + QString::number(uint32_t(-2)));
    row("uint r; r = (comboGetCurrentData 1); keep r;", "11:ask @1|12:ask data @1|keep uint 9", "type:4 data:9");
    row("bool r; r = (comboGetCurrentData 1); keep r;", "11:ask @1|12:ask data @1|keep bool 1", "type:2 data:1");
    // The float target receives the data slot's bits as 0.75.
    row("float r; r = (comboGetCurrentData 2); keep r;", "11:ask @2|12:ask data @2|keep float 0.75",
        "type:5 data:" + doubleBits(0.75));
    // With type 0, the text comes from slot 13 instead of the data slot 12.
    row("str r; r = (comboGetCurrentData 2); keep r;", "11:ask @2|13:ask text @2|keep str ответ", "type:0");
    // The float edit.
    row("floateditOutValue 1 TRUE;", "11:int 1 @1");
    row("keep (floateditGetValue 1);", "7:ask @1|keep float 2.5");
    row("floateditSetValue 2 1.25;", "0:double 1.25 @2");
    row("floateditSetMin 2 -0.5;", "1:double -0.5 @2");
    row("floateditSetMax 2 100.5;", "2:double 100.5 @2");
    row("floateditSetStep 2 0.125;", "3:double 0.125 @2");
    // Precision is a uint, so it records "uint 3", unlike the other float-edit settings.
    row("floateditSetPrecision 2 3;", "4:uint 3 @2");
    row("floateditSetPrefix 2 \"до\";", "5:text до @2");
    row("floateditSetSuffix 2 \"после\";", "6:text после @2");
    row("floateditSetToolTip 0 \"t\";", "8:text t @0");
    row("floateditSetEnabled 0 TRUE;", "9:int 1 @0");
    row("floateditSetVisible 0 FALSE;", "10:int 0 @0");
    // The dial: its ticks take an int whose low byte the block reads.
    row("keep (dialerGetValue 0);", "11:ask @0|keep int -7");
    row("dialerSetValue 0 11;", "0:int 11 @0");
    row("dialerSetMin 0 -11;", "1:int -11 @0");
    row("dialerSetMax 0 111;", "2:int 111 @0");
    row("dialerSetStep 0 2;", "3:int 2 @0");
    row("dialerSetInterval 0 5;", "4:int 5 @0");
    row("dialerSetPage 0 10;", "5:int 10 @0");
    // 256 goes through whole as an int; any cutting down to the low byte happens in the block.
    row("dialerSetTicks 0 256;", "6:int 256 @0");
    row("dialerSetTrack 0 TRUE;", "7:int 1 @0");
    row("dialerSetToolTip 1 \"t\";", "8:text t @1");
    row("dialerSetEnabled 1 FALSE;", "9:int 0 @1");
    row("dialerSetVisible 1 TRUE;", "10:int 1 @1");
    // The slider.
    row("sliderSetOrient 1 TRUE;", "0:int 1 @1");
    row("sliderSetValue 1 7;", "1:int 7 @1");
    row("sliderSetMin 1 -7;", "2:int -7 @1");
    row("sliderSetMax 1 70;", "3:int 70 @1");
    row("sliderSetStep 1 1;", "4:int 1 @1");
    row("sliderSetInterval 1 4;", "5:int 4 @1");
    row("sliderSetPage 1 8;", "6:int 8 @1");
    row("sliderSetTicks 1 3;", "7:int 3 @1");
    row("sliderSetTrack 1 FALSE;", "8:int 0 @1");
    row("keep (sliderGetValue 2);", "12:ask @2|keep int -7");
    row("sliderSetToolTip 2 \"t\";", "9:text t @2");
    row("sliderSetEnabled 2 TRUE;", "10:int 1 @2");
    row("sliderSetVisible 2 FALSE;", "11:int 0 @2");
    // The integer edit.
    row("inteditOutValue 0 TRUE;", "10:int 1 @0");
    row("keep (inteditGetValue 0);", "6:ask @0|keep int -7");
    row("inteditSetValue 0 12;", "0:int 12 @0");
    row("inteditSetMin 0 -12;", "1:int -12 @0");
    row("inteditSetMax 0 120;", "2:int 120 @0");
    row("inteditSetStep 0 3;", "3:int 3 @0");
    row("inteditSetPrefix 0 \"№\";", "4:text № @0");
    row("inteditSetSuffix 0 \"шт\";", "5:text шт @0");
    row("inteditSetToolTip 1 \"t\";", "7:text t @1");
    row("inteditSetEnabled 1 TRUE;", "8:int 1 @1");
    row("inteditSetVisible 1 FALSE;", "9:int 0 @1");
    // The text line.
    row("keep (texteditGetText 1);", "4:ask text @1|keep str ответ");
    row("texteditSetText 1 \"строка\";", "0:text строка @1");
    row("texteditSetMask 1 \"999\";", "1:text 999 @1");
    row("texteditSetEcho 1 2;", "2:int 2 @1");
    row("texteditOutText 1 TRUE;", "3:int 1 @1");
    row("texteditSetToolTip 2 \"t\";", "5:text t @2");
    row("texteditSetEnabled 2 FALSE;", "6:int 0 @2");
    row("texteditSetVisible 2 TRUE;", "7:int 1 @2");
    // The progress bar; a text of 1024 characters arrives whole, a longer one cut there.
    row("keep (progressGetText 0);", "0:ask text @0|keep str ответ");
    // A text of exactly 1024 characters comes back whole.
    row("str s; s = (progressGetText 0); keep s;", "0:ask text @0|keep str " + QString(1024, 'x'),
        "text:" + QString(1024, 'x'));
    // The 1030 characters are written without a zero, and the program sees only the first 1024.
    row("str s \"old\"; s = (progressGetText 0); keep s;", "0:ask text @0|keep str " + QString(1024, 'y'),
        "text:" + QString(1030, 'y'));
    row("progressSetValue 1 50;", "1:int 50 @1");
    row("progressSetMin 1 -50;", "2:int -50 @1");
    row("progressSetMax 1 500;", "3:int 500 @1");
    row("progressSetToolTip 1 \"t\";", "4:text t @1");
    row("progressSetEnabled 1 TRUE;", "5:int 1 @1");
    row("progressSetVisible 1 FALSE;", "6:int 0 @1");
    // The check box answers a uint state, which the program reads as an int.
    row("keep (checkGetValue 2);", "5:ask @2|keep int -294967296");
    row("checkSetText 2 \"флажок\";", "0:text флажок @2");
    row("checkSetToolTip 2 \"t\";", "1:text t @2");
    row("checkSetChecked 2 TRUE;", "2:int 1 @2");
    row("checkSetEnabled 2 FALSE;", "3:int 0 @2");
    row("checkSetVisible 2 TRUE;", "4:int 1 @2");
    // The text label.
    row("textlabelSetText 0 \"метка\";", "0:text метка @0");
    row("textlabelSetOn 0 TRUE;", "1:int 1 @0");
    // The program's color names arrive at the uint slots as their numeric values.
    row("textlabelSetOnColor 0 RED;", "2:uint 16711680 @0");
    row("textlabelSetOffColor 0 BLUE;", "3:uint 255 @0");
    row("textlabelSetForm 0 4;", "4:uint 4 @0");
    row("textlabelSetToolTip 0 \"t\";", "5:text t @0");
    row("textlabelSetEnabled 0 FALSE;", "6:int 0 @0");
    row("textlabelSetVisible 0 TRUE;", "7:int 1 @0");
    // The push button and the radio button.
    row("keep (buttonGetValue 1);", "5:ask @1|keep bool 1");
    row("buttonSetText 1 \"кнопка\";", "0:text кнопка @1");
    row("buttonSetToolTip 1 \"t\";", "1:text t @1");
    row("buttonSetChecked 1 TRUE;", "2:int 1 @1");
    row("buttonSetEnabled 1 FALSE;", "3:int 0 @1");
    row("buttonSetVisible 1 TRUE;", "4:int 1 @1");
    row("keep (radioGetValue 0);", "5:ask @0|keep bool 1");
    row("radioSetText 0 \"выбор\";", "0:text выбор @0");
    row("radioSetToolTip 0 \"t\";", "1:text t @0");
    row("radioSetChecked 0 FALSE;", "2:int 0 @0");
    row("radioSetEnabled 0 TRUE;", "3:int 1 @0");
    row("radioSetVisible 0 FALSE;", "4:int 0 @0");
    // The LCD numbers: the base goes as a uint of the same bits.
    row("lcdintSetValue 2 -1234;", "0:int -1234 @2");
    // The int parameter is handed to the uint slot with the same bits.
    row("lcdintSetBase 2 16;", "1:uint 16 @2");
    row("lcdintSetToolTip 2 \"t\";", "2:text t @2");
    row("lcdintSetEnabled 2 TRUE;", "3:int 1 @2");
    row("lcdintSetVisible 2 FALSE;", "4:int 0 @2");
    row("lcdfloatSetValue 1 -3.5;", "0:double -3.5 @1");
    row("lcdfloatSetToolTip 1 \"t\";", "1:text t @1");
    row("lcdfloatSetEnabled 1 FALSE;", "2:int 0 @1");
    row("lcdfloatSetVisible 1 TRUE;", "3:int 1 @1");
    // The console, the line and the group box.
    row("miniconsoleAddText 0 \"запись\";", "0:text запись @0");
    // An operation with no value after the instance number calls its slot as SendZero.
    row("miniconsoleClearAll 0;", "1:zero @0");
    row("miniconsoleSetToolTip 0 \"t\";", "2:text t @0");
    row("miniconsoleSetEnabled 0 TRUE;", "3:int 1 @0");
    row("miniconsoleSetVisible 0 FALSE;", "4:int 0 @0");
    row("lineSetWidth 1 3;", "0:uint 3 @1");
    row("lineSetDirection 1 TRUE;", "1:int 1 @1");
    row("lineSetStyle 1 2;", "2:uint 2 @1");
    row("lineSetEnabled 1 FALSE;", "3:int 0 @1");
    row("lineSetVisible 1 TRUE;", "4:int 1 @1");
    row("groupboxSetText 2 \"рамка\";", "0:text рамка @2");
    row("groupboxSetToolTip 2 \"t\";", "1:text t @2");
    row("groupboxSetChecked 2 TRUE;", "2:int 1 @2");
    row("groupboxSetEnabled 2 FALSE;", "3:int 0 @2");
    row("groupboxSetVisible 2 TRUE;", "4:int 1 @2");
}

void TstWidgetControlLibraries::operations()
{
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QFETCH(QString, answer);
    // Resetting answers keeps one row's overrides from reaching the next row.
    answers = Answers{};
    for (const QString &part : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The value is the part after the first colon.
        const QString value = part.section(QLatin1Char(':'), 1);
        if (part.startsWith(QLatin1String("type:")))
            answers.integer = value.toInt();
        else if (part.startsWith(QLatin1String("data:")))
            answers.data = value.toULongLong();
        else if (part.startsWith(QLatin1String("text:")))
            answers.text = national()->fromUnicode(value);
    }
    calls.clear();
    QCOMPARE(run(program), QString());
    QCOMPARE(calls.join(QLatin1Char('|')), expected);
    // Adds the program to called, for everyOperationIsCovered to search.
    called << program;
}

// Every operation of every library appears in a case and is the one a program
// reaches by its name; the libraries have no others: a new or renamed
// operation needs its row.
void TstWidgetControlLibraries::everyOperationIsCovered()
{
    // Every case program joined into one text, searched for each operation name.
    const QString cases = called.join(QLatin1Char('\n'));
    int total = 0;
    for (const Expected &e : libraries) {
        QLibrary library(QStringLiteral(VOREL_APP_DIR "/ryext/") + e.file);
        auto get = reinterpret_cast<RyGetFunctionSegment>(library.resolve(RY_EXPORT_GETFUNCSEG));
        QVERIFY(get);
        // Zeroed before get fills it, as loadSegments' calloc does.
        FUNCSEG segment{};
        get(&segment);
        for (uint32_t i = 0; i < segment.count; ++i) {
            const QString name = QLatin1String(segment.entries[i].name);
            // The word boundaries stop a name from matching inside a longer one; for example,
            // comboGetCurrent alone does not match comboGetCurrentData.
            QVERIFY2(QRegularExpression("\\b" + name + "\\b").match(cases).hasMatch(), qPrintable(name));
            // A program reaches it: no operation of the same name comes before it.
            const FUNCDESC *found = ry_find_operation(segment.entries[i].name);
            // The engine's lookup by name must return this very entry. It would not if a segment
            // registered earlier had an operation of the same name.
            QVERIFY2(found && found->function == segment.entries[i].function, qPrintable(name));
        }
        total += int(segment.count);
    }
    // 123 is the sum of the sixteen libraries' operation counts in libraries.h: 10 + 12 + 12 + 13
    // + 11 + 8 + 7 + 6 + 8 + 6 + 6 + 5 + 4 + 5 + 5 + 5.
    QCOMPARE(total, 123);
}

void TstWidgetControlLibraries::cleanupTestCase()
{
    // The environment is reset first and then freed.
    ry_reset_environment();
    ry_free_environment(1);
}

// Makes a main with a QCoreApplication and no GUI, which runs the test class.
QTEST_GUILESS_MAIN(TstWidgetControlLibraries)
#include "tst_widgetcontrol_libraries.moc"
