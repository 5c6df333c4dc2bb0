// The sixteen Ry control blocks as the host loads them: their descriptors and
// rows, every slot of their callback tables called as a library calls it
// (settings arrive as deliverSignal with the widget's name, method and a value
// of the right type; readings ask through the request row and return the
// answer), and the widget blocks they address really have those methods and
// answer those requests.

#include <QPluginLoader>
#include <QScopeGuard>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <cstring>

#include "plugincontract.h"
#include "widgetcallbacks.h"

namespace {

// Each entry's calls list is indexed by callback slot: the string at position n says what slot n
// of the block's callback table does, so "?Idx" at position 15 of the combo entry means slot 15 is
// the Idx reading. A block with an empty requests list has no readings and, by the row rule
// checked below, exactly one row.
struct ExpectedBlock {
    const char *plugin;
    const char *interfaceName;
    const char *widget;
    QStringList requests; // "Kind answer-type", in row order
    QStringList calls;    // slot by slot: "method kind", or "?Kind" for a reading
};

// clang-format off
const QList<ExpectedBlock> expectedBlocks = {
    {"rypanelcombo", "rywcomboctrlctrl", "panelcombo",
     {"Idx int", "Txt QString", "Type int", "Str QString", "Data QVariant"},
     {"addText text", "clearAll zero", "setCurrentIdx int", "addItemData bool", "addItemData int", "addItemData uint",
      "addItemData double", "addItemData text", "_setToolTip text", "_setEnabled bool", "_setVisible bool", "?Type",
      "?Data", "?Str", "?Txt", "?Idx"}},
    {"rypanelfltedit", "ryfloateditctrl", "panelfltedit", {"Double double"},
     {"setVal double", "setMin double", "setMax double", "setStep double", "setPrec uint", "_setPrefix text",
      "_setSuffix text", "?Double", "_setToolTip text", "_setEnabled bool", "_setVisible bool", "_outValue bool"}},
    {"rypaneldial", "rywdialcontrol", "paneldial", {"Dial int"},
     {"setVal int", "setMin int", "setMax int", "setStep int", "setInterval int", "setPage int", "setTicks bool",
      "setTrack bool", "_setToolTip text", "_setEnabled bool", "_setVisible bool", "?Dial"}},
    {"rypanelslider", "rywslidercontrol", "panelslider", {"Slider int"},
     {"setOrient bool", "setVal int", "setMin int", "setMax int", "setStep int", "setInterval int", "setPage int",
      "setTicks int", "setTrack bool", "_setToolTip text", "_setEnabled bool", "_setVisible bool", "?Slider"}},
    {"rypanelintedit", "ryinteditctrl", "panelintedit", {"Int int"},
     {"setVal int", "setMin int", "setMax int", "setStep int", "_setPrefix text", "_setSuffix text", "?Int",
      "_setToolTip text", "_setEnabled bool", "_setVisible bool", "_outValue bool"}},
    {"rypaneltextedit", "rytxteditctrl", "paneltextedit", {"Text QString"},
     {"_setText text", "_setMask text", "_setEcho int", "_outText bool", "?Text", "_setToolTip text",
      "_setEnabled bool", "_setVisible bool"}},
    {"rypanelprogress", "ryprogressbarctrl", "panelprogress", {"Progress QString"},
     {"?Progress", "setVal int", "setMin int", "setMax int", "_setToolTip text", "_setEnabled bool",
      "_setVisible bool"}},
    {"rypanelcheckbox", "rywcheckboxcontrol", "panelcheckbox", {"Check uint"},
     {"_setText text", "_setToolTip text", "_setChecked bool", "_setEnabled bool", "_setVisible bool", "?Check"}},
    {"rypanelbutton", "rywbuttoncontrol", "panelbutton", {"Button bool"},
     {"_setText text", "_setToolTip text", "_setChecked bool", "_setEnabled bool", "_setVisible bool", "?Button"}},
    {"rypanelradiobtn", "rywradiobtncontrol", "panelradiobtn", {"Radio bool"},
     {"_setText text", "_setToolTip text", "_setChecked bool", "_setEnabled bool", "_setVisible bool", "?Radio"}},
    {"rypaneltextlabel", "rytxtlabelctrl", "paneltextlabel", {},
     {"_setText text", "setOnOff bool", "setOnColor uint", "setOffColor uint", "setForm uint", "_setToolTip text",
      "_setEnabled bool", "_setVisible bool"}},
    {"rypanellcdint", "rylcdintegerctrl", "panellcdint", {},
     {"setValue int", "setBase uint", "_setToolTip text", "_setEnabled bool", "_setVisible bool"}},
    {"rypanellcdflt", "rylcdfloatctrl", "panellcdflt", {},
     {"setValue double", "_setToolTip text", "_setEnabled bool", "_setVisible bool"}},
    {"rypanelconsole", "rywconsolectrl", "panelconsole", {},
     {"addText text", "clearAll zero", "_setToolTip text", "_setEnabled bool", "_setVisible bool"}},
    {"rypanelline", "rywlinectrl", "panelline", {},
     {"_setWidth uint", "_setDirection bool", "_setStyle uint", "_setEnabled bool", "_setVisible bool"}},
    {"rypgroupbox", "rywgrboxcontrol", "pgroupbox", {},
     {"_setText text", "_setToolTip text", "_setChecked bool", "_setEnabled bool", "_setVisible bool"}},
};
// clang-format on

QTextCodec *national() { return QTextCodec::codecForName("windows-1251"); }

// The path is fixed at build time from VOREL_APP_DIR, so the test loads the same installed plugins
// the host does.
QString pluginPath(const char *name) { return QStringLiteral(VOREL_APP_DIR "/plugins/%1.so").arg(name); }

// Both pointers stay null when the plugin fails to load; block alone is null when the root object
// is not a PluginInterface.
struct Loaded {
    QObject *object = nullptr;
    PluginInterface *block = nullptr;
};

Loaded load(const char *name)
{
    // The loader is local, but QPluginLoader's destructor does not unload the library, so the
    // returned object stays usable after load returns.
    QPluginLoader loader(pluginPath(name));
    Loaded l;
    l.object = loader.instance();
    l.block = l.object ? qobject_cast<PluginInterface *>(l.object) : nullptr;
    return l;
}

// Rows are created only from expectedBlocks, so every test's plugin is found; an unknown name
// falls back to the first entry rather than failing.
const ExpectedBlock &expected(const QString &plugin)
{
    for (const ExpectedBlock &e : expectedBlocks)
        if (plugin == QLatin1String(e.plugin))
            return e;
    return expectedBlocks.first();
}

template <typename F>
F callback(const Loaded &l, int slot)
{
    // The callback table is read as an array of untyped pointers and the slot's entry is
    // reinterpreted as F. F must match the block's real signature, so each test picks the type
    // from the kind recorded in the calls list.
    return reinterpret_cast<F>(static_cast<void **>(l.block->descriptor.callbacks)[slot]);
}

// The host's half of the rows: deliverSignal calls, recorded.
class Host : public QObject {
    Q_OBJECT
public:
    // Each entry holds widget name, instance, method and value in that order; the tests read them
    // back as got[0] to got[3].
    QList<QVariantList> delivered;
public slots:
    // The widget and method names arrive as C strings from the block and are copied into QStrings
    // at once.
    void deliverSignal(const char *widget, uint instance, const char *method, QVariant value)
    {
        delivered.append({QString::fromLatin1(widget), instance, QString::fromLatin1(method), value});
    }
};

// A widget of every kind at once: it answers each request it gets with all of
// its answer signals; the rows join the one of the asking kind.
class Widget : public QObject {
    Q_OBJECT
public:
    // Records the instance of every request, including those it leaves unanswered, so tests can
    // count requests apart from answers.
    QList<uint> asked;
    // When false, the widget takes requests but sends nothing back, which forces a reading to run
    // out its wait.
    bool answering = true;
    int integer = -5;
    // A value above INT_MAX, so a uint answer passed through an int anywhere would change it.
    uint unsignedInt = 4000000000u;
    bool truth = true;
    double real = 0.25;
    QString text = QStringLiteral("ответ");
    QVariant data;
signals:
    void answerInt(int);
    void answerUint(uint);
    void answerBool(bool);
    void answerDouble(double);
    void answerQString(QString);
    void answerQVariant(QVariant);
public slots:
    void ask(uint instance)
    {
        asked << instance;
        if (!answering)
            return;
        // Only the one signal that joinRequests connected to the asking block's slot reaches it;
        // the other five emissions have no receiver.
        emit answerInt(integer);
        emit answerUint(unsignedInt);
        emit answerBool(truth);
        emit answerDouble(real);
        emit answerQString(text);
        emit answerQVariant(data);
    }
};

// Joins the block's request rows to the widget as the host's key wiring does.
void joinRequests(const Loaded &l, Widget *widget)
{
    const SEGINTERFACES &d = l.block->descriptor;
    // Rows after row 0 come in pairs: the request signal at odd r and its answer slot at r + 1.
    // The bound r + 1 < socketCount stops before a request without its answer row.
    for (uint r = 1; r + 1 < d.socketCount; r += 2) {
        const QByteArray answer = d.sockets[r + 1].signature;
        // The answer type is the text between the parentheses: "1answeredNewProgress(QString)"
        // gives "QString" and, capitalised, the widget signal "2answerQString(QString)"; "int"
        // gives "answerInt". The row signatures already carry the 1 and 2 codes that SLOT and
        // SIGNAL add.
        const QByteArray type = answer.mid(answer.indexOf('(') + 1).chopped(1);
        const QByteArray name = type.left(1).toUpper() + type.mid(1);
        QVERIFY(QObject::connect(l.object, d.sockets[r].signature, widget, SLOT(ask(uint))));
        QVERIFY(QObject::connect(widget, "2answer" + name + "(" + type + ")", l.object, answer));
    }
}

bool hasInputMethod(const QMetaObject *meta, const QString &method)
{
    // A widget's input methods all take (QString,QVariant), so "setVal" is looked up as the
    // normalised "setVal(QString,QVariant)".
    return meta->indexOfMethod(QMetaObject::normalizedSignature(qPrintable(method + "(QString,QVariant)"))) >= 0;
}

} // namespace

class TstRyControlBlocks : public QObject {
    Q_OBJECT

    // One row per block (with readings only: the blocks that have them).
    static void addBlocks(bool readingsOnly = false);

private slots:
    void descriptorAndRows();
    void descriptorAndRows_data() { addBlocks(); }
    void settingsGoToTheWidgetMethod();
    void settingsGoToTheWidgetMethod_data() { addBlocks(); }
    void readingsAskTheWidget();
    void readingsAskTheWidget_data() { addBlocks(true); }
    void widgetsHaveTheMethodsAndAnswers();
    void widgetsHaveTheMethodsAndAnswers_data() { addBlocks(); }
    void unansweredReadingsReturnTheLastAnswer();
    void textAnswersFillAtMostTheBuffer();
    void answersFromTheGuiThreadReachAProgramThread();
};

// Row names are the plugin names. With readingsOnly the six blocks with no requests are left out,
// leaving ten of the sixteen.
void TstRyControlBlocks::addBlocks(bool readingsOnly)
{
    QTest::addColumn<QString>("plugin");
    for (const ExpectedBlock &e : expectedBlocks)
        if (!readingsOnly || !e.requests.isEmpty())
            QTest::newRow(e.plugin) << QString::fromLatin1(e.plugin);
}

void TstRyControlBlocks::descriptorAndRows()
{
    QFETCH(QString, plugin);
    const ExpectedBlock &e = expected(plugin);
    const Loaded l = load(e.plugin);
    QVERIFY(l.block);
    QCOMPARE(l.object->metaObject()->className(), "RyWControl");
    const SEGINTERFACES &d = l.block->descriptor;
    QCOMPARE(d.segname, e.interfaceName);
    QVERIFY(!d.caption && !d.iconPath && !d.group && !d.menu && !d.description);
    // The block must report two instances and no flags.
    QCOMPARE(d.instanceCount, 2u);
    QCOMPARE(d.flags, 0u);
    QCOMPARE(d.object, l.object);
    QVERIFY(d.callbacks);
    // One deliverSignal row plus a request/answer pair per reading: the combo's five requests give
    // eleven rows.
    QCOMPARE(d.socketCount, uint(1 + 2 * e.requests.size()));
    QStringList rows;
    for (uint r = 0; r < d.socketCount; ++r) {
        const SOCKETINFO &s = d.sockets[r];
        QVERIFY(!s.caption);
        QCOMPARE(s.connectionType, 0);
        QCOMPARE(s.flags, 0u);
        // Each row is flattened to "key|signature|paired", with "-" standing for a null key, so
        // one list comparison checks every row and its order.
        rows << QStringLiteral("%1|%2|%3").arg(s.key ? s.key : "-", s.signature).arg(s.paired);
    }
    QStringList expectedRows{"deliverSignalQVariant|2deliverSignal(const char*,uint,const char*,QVariant)|0"};
    for (const QString &request : e.requests) {
        const QString kind = request.section(' ', 0, 0), type = request.section(' ', 1);
        // For "Progress QString" this expects "requestForProgress(unsigned
        // int)|2requestForProgress(unsigned int)|1" and then "-|1answeredNewProgress(QString)|0".
        expectedRows << QStringLiteral("requestFor%1(unsigned int)|2requestFor%1(unsigned int)|1").arg(kind)
                     << QStringLiteral("-|1answeredNew%1(%2)|0").arg(kind, type);
    }
    QCOMPARE(rows, expectedRows);
    // Every row names a real signal or slot of the block.
    for (uint r = 0; r < d.socketCount; ++r)
        QVERIFY2(l.object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(d.sockets[r].signature + 1)) >= 0,
                 d.sockets[r].signature);
}

void TstRyControlBlocks::settingsGoToTheWidgetMethod()
{
    QFETCH(QString, plugin);
    const ExpectedBlock &e = expected(plugin);
    const Loaded l = load(e.plugin);
    QVERIFY(l.block);
    Host host;
    QVERIFY(QObject::connect(l.object, SIGNAL(deliverSignal(const char*,uint,const char*,QVariant)), &host,
                             SLOT(deliverSignal(const char*,uint,const char*,QVariant))));
    // A program's texts cross with the national codec when it is single-byte,
    // else in windows-1251 (the system's codec, UTF-8 here, is multi-byte).
    l.block->codecName = "UTF-8";
    // The guard clears codecName even when a QCOMPARE returns early, so later tests that load the
    // same plugin do not inherit it.
    const auto keepCodec = qScopeGuard([&] { l.block->codecName.clear(); });
    const QByteArray text = national()->fromUnicode(QStringLiteral("тест"));
    for (int slot = 0; slot < e.calls.size(); ++slot) {
        const QString method = e.calls[slot].section(' ', 0, 0), kind = e.calls[slot].section(' ', 1);
        // Readings are checked in readingsAskTheWidget; here only settings are called.
        if (method.startsWith('?'))
            continue;
        host.delivered.clear();
        QVariantList values;
        if (kind == "text") {
            callback<RyWSendText>(l, slot)(text.constData(), 2);
            values << QStringLiteral("тест");
        } else if (kind == "bool") {
            // Only the low byte counts: 0x101 must give true and 0x100, though nonzero, false. Two
            // calls, so two deliveries are expected.
            callback<RyWSendInt>(l, slot)(0x101, 2); // the low byte decides
            callback<RyWSendInt>(l, slot)(0x100, 2);
            values << true << false;
        } else if (kind == "int") {
            callback<RyWSendInt>(l, slot)(-5, 2);
            values << -5;
        } else if (kind == "uint") {
            callback<RyWSendUint>(l, slot)(4000000000u, 2);
            values << 4000000000u;
        } else if (kind == "double") {
            callback<RyWSendDouble>(l, slot)(2.5, 2);
            values << 2.5;
        } else if (kind == "zero") {
            // A zero-kind callback takes only the instance and must still deliver an int 0.
            callback<RyWSendZero>(l, slot)(2);
            values << 0;
        }
        QCOMPARE(host.delivered.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            const QVariantList &got = host.delivered[i];
            QCOMPARE(got[0].toString(), QString::fromLatin1(e.widget));
            // The instance given to the callback, 2, must reach the host unchanged.
            QCOMPARE(got[1].toUInt(), 2u);
            QCOMPARE(got[2].toString(), method);
            // QVariant equality can convert between int and uint, so the type names are compared
            // first.
            QCOMPARE(QByteArray(got[3].typeName()), QByteArray(values[i].typeName())); // an int is no uint
            QCOMPARE(got[3], values[i]);
        }
    }
}

void TstRyControlBlocks::readingsAskTheWidget()
{
    QFETCH(QString, plugin);
    const ExpectedBlock &e = expected(plugin);
    const Loaded l = load(e.plugin);
    QVERIFY(l.block);
    Widget widget;
    joinRequests(l, &widget);
    for (int slot = 0; slot < e.calls.size(); ++slot) {
        if (!e.calls[slot].startsWith('?'))
            continue;
        const QString kind = e.calls[slot].mid(1);
        // The answer type comes from the request with the same kind: "?Idx" finds "Idx int" and
        // gives "int".
        const QString type = e.requests.filter(QRegularExpression("^" + kind + " ")).value(0).section(' ', 1);
        widget.asked.clear();
        // The answer changes with each slot, e.g. 147 for slot 15, so a reading that returned a
        // stored earlier answer would fail.
        widget.integer = slot * 10 - 3;
        widget.text = QStringLiteral("ответ %1").arg(slot);
        if (type == "int") {
            QCOMPARE(callback<RyWAskInt>(l, slot)(1), slot * 10 - 3);
        } else if (type == "uint") {
            QCOMPARE(callback<RyWAskUint>(l, slot)(1), 4000000000u);
        } else if (type == "bool") {
            // Flipping the value before each reading makes a stale stored answer fail the
            // comparison.
            widget.truth = !widget.truth;
            QCOMPARE(callback<RyWAskBool>(l, slot)(1), widget.truth);
        } else if (type == "double") {
            QCOMPARE(callback<RyWAskDouble>(l, slot)(1), 0.25);
        } else if (type == "QString") {
            // A text goes into the program in the national encoding when that
            // is a single-byte one, else in windows-1251, as Ry sources are.
            for (const auto &[national, program] : {std::pair{"KOI8-R", "KOI8-R"}, {"UTF-8", "windows-1251"}}) {
                l.block->codecName = national;
                char buffer[RYW_TEXT_BYTES + 1];
                callback<RyWAskText>(l, slot)(buffer, 1);
                l.block->codecName.clear();
                QCOMPARE(QTextCodec::codecForName(program)->toUnicode(buffer), widget.text);
            }
        } else if (type == "QVariant") {
            // The list's data as the bits of the engine's value of its type.
            const QList<QPair<QVariant, uint64_t>> cases = {
                {QVariant(true), 1}, {QVariant(-2), 0xFFFFFFFEu}, {QVariant(7u), 7},
                {QVariant(0.5), 0x3FE0000000000000u}, {QVariant(QStringLiteral("x")), 0}, {QVariant(), 0}};
            for (const auto &c : cases) {
                widget.data = c.first;
                QCOMPARE(callback<RyWAskData>(l, slot)(1), c.second);
            }
        }
        // Every reading must have sent a request carrying the instance it was called with, 1.
        QVERIFY(!widget.asked.isEmpty());
        QCOMPARE(widget.asked.last(), 1u);
    }
}

void TstRyControlBlocks::widgetsHaveTheMethodsAndAnswers()
{
    QFETCH(QString, plugin);
    const ExpectedBlock &e = expected(plugin);
    const Loaded control = load(e.plugin);
    const Loaded widget = load(e.widget);
    QVERIFY2(widget.block, e.widget);
    QCOMPARE(widget.block->descriptor.segname, e.widget);
    for (const QString &call : e.calls)
        if (!call.startsWith('?'))
            QVERIFY2(hasInputMethod(widget.object->metaObject(), call.section(' ', 0, 0)), qPrintable(call));
    // Each request row meets a widget row of the same key whose answer signal
    // the block's answer slot can take.
    const SEGINTERFACES &c = control.block->descriptor, &w = widget.block->descriptor;
    // For each request row, the widget row with the same key that is a slot (code 1) is searched;
    // if several match, the last one wins.
    for (uint r = 1; r + 1 < c.socketCount; r += 2) {
        int met = -1;
        for (uint k = 0; k < w.socketCount; ++k)
            if (w.sockets[k].key && qstrcmp(w.sockets[k].key, c.sockets[r].key) == 0 && w.sockets[k].signature[0] == '1')
                met = int(k);
        // The matched widget row must be paired and have a next row, which holds its answer
        // signal.
        QVERIFY2(met >= 0 && uint(met + 1) < w.socketCount && w.sockets[met].paired, c.sockets[r].key);
        const QByteArray answer = QMetaObject::normalizedSignature(w.sockets[met + 1].signature + 1);
        const QByteArray slot = QMetaObject::normalizedSignature(c.sockets[r + 1].signature + 1);
        QVERIFY2(w.sockets[met + 1].signature[0] == '2', answer.constData());
        // The widget's answer signal must carry arguments the block's answer slot accepts, else
        // the host's key wiring could not connect them.
        QVERIFY2(QMetaObject::checkConnectArgs(answer, slot), qPrintable(answer + " -> " + slot));
        QVERIFY(widget.object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(w.sockets[met].signature + 1)) >= 0);
    }
}

// Without an answer a reading returns after its short wait with the last
// answer of its kind; the list's text and data-as-text answers share a store.
void TstRyControlBlocks::unansweredReadingsReturnTheLastAnswer()
{
    // In the combo's table slot 13 reads Str, slot 14 Txt and slot 15 Idx.
    const Loaded l = load("rypanelcombo");
    QVERIFY(l.block);
    Widget widget;
    joinRequests(l, &widget);
    widget.integer = 4;
    QCOMPARE(callback<RyWAskInt>(l, 15)(0), 4);
    widget.text = QStringLiteral("данные");
    char buffer[RYW_TEXT_BYTES + 1];
    // This answered Str reading fills the store that Txt shares, with "данные".
    callback<RyWAskText>(l, 13)(buffer, 0); // the data as text
    widget.answering = false;
    // Never sent, since the widget no longer answers; the reading must still return the earlier 4.
    widget.integer = 9;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(callback<RyWAskInt>(l, 15)(2), 4);
    // One millisecond of slack allows for the timer's rounding.
    QVERIFY(clock.elapsed() >= RYW_ANSWER_WAIT_MS - 1);
    // Filling with ones shows whether the unanswered reading still writes the text and its
    // terminating zero.
    std::memset(buffer, 1, sizeof buffer);
    // Txt has had no answer of its own; it returns what the shared store got from the Str answer.
    callback<RyWAskText>(l, 14)(buffer, 2); // the current text
    QCOMPARE(national()->toUnicode(buffer), QStringLiteral("данные"));
    // Requests go out even when unanswered: two for the answered readings with instance 0, two for
    // the unanswered ones with instance 2.
    QCOMPARE(widget.asked, (QList<uint>{0, 0, 2, 2}));
}

// A text of 1024 bytes or more fills the buffer without a zero; a shorter one ends with it.
void TstRyControlBlocks::textAnswersFillAtMostTheBuffer()
{
    // Slot 4 of the text edit's table is its Text reading.
    const Loaded l = load("rypaneltextedit");
    QVERIFY(l.block);
    Widget widget;
    joinRequests(l, &widget);
    for (int length : {1023, 1024, 1500}) {
        // U+0436 is one byte in windows-1251, so the text's length in characters equals its length
        // in bytes.
        widget.text = QString(length, QChar(0x0436)); // one byte each in the national encoding
        char buffer[RYW_TEXT_BYTES + 2];
        std::memset(buffer, '#', sizeof buffer);
        callback<RyWAskText>(l, 4)(buffer, 0);
        // With a length below RYW_TEXT_BYTES, e.g. 1023 for a 1024-byte buffer, all bytes are kept
        // and a zero follows; at or above it, exactly RYW_TEXT_BYTES bytes are kept and the next
        // byte stays '#'.
        const int kept = qMin(length, RYW_TEXT_BYTES);
        QCOMPARE(national()->toUnicode(QByteArray(buffer, kept)), QString(kept, QChar(0x0436)));
        QCOMPARE(buffer[kept], kept < RYW_TEXT_BYTES ? '\0' : '#');
        // The byte past RYW_TEXT_BYTES + 1 must never be touched.
        QCOMPARE(buffer[RYW_TEXT_BYTES + 1], '#');
    }
}

// As in a running scheme: the program asks from its own thread, the widget
// answers in the GUI thread, and the answer wakes the program.
void TstRyControlBlocks::answersFromTheGuiThreadReachAProgramThread()
{
    // In the progress block slot 0 is the Progress reading and slot 1 sets the value.
    const Loaded l = load("rypanelprogress");
    QVERIFY(l.block);
    Widget widget;
    joinRequests(l, &widget);
    Host host;
    QVERIFY(QObject::connect(l.object, SIGNAL(deliverSignal(const char*,uint,const char*,QVariant)), &host,
                             SLOT(deliverSignal(const char*,uint,const char*,QVariant))));
    QStringList got;
    QThread *program = QThread::create([&] {
        for (int i = 0; i < 20; ++i) {
            // Sets value i on instance 1, so the last delivery must carry 19.
            callback<RyWSendInt>(l, 1)(i, 1);
            char buffer[RYW_TEXT_BYTES + 1];
            callback<RyWAskText>(l, 0)(buffer, 1);
            got << national()->toUnicode(buffer);
        }
    });
    int answered = 0;
    // This lambda is connected after joinRequests, so the block receives the current text first
    // and the text is only then bumped to the next number: the answers run "ответ", "1", "2" and
    // so on.
    connect(&widget, &Widget::answerQString, this, [&] { widget.text = QString::number(++answered); });
    QEventLoop loop;
    connect(program, &QThread::finished, &loop, &QEventLoop::quit);
    program->start();
    // The widget lives in the GUI thread, so the program thread's requests reach it only while
    // this loop runs events.
    loop.exec();
    delete program;
    // Delivers any requests and settings still queued when the thread finished.
    QCoreApplication::processEvents();
    QCOMPARE(widget.asked.size(), 20);
    QCOMPARE(host.delivered.size(), 20);
    QCOMPARE(host.delivered.last()[3], QVariant(19));
    // Each reading returns the widget's answer, or when that comes late the one before.
    QCOMPARE(got.size(), 20);
    // The order in which answers can appear: an empty text before any answer, then "ответ", then
    // each numbered one.
    QStringList answers{QString(), QStringLiteral("ответ")};
    for (int i = 1; i <= answered; ++i)
        answers << QString::number(i);
    int last = 0;
    for (const QString &text : got) {
        // A text not in the list gives -1 and fails the check; a reading may repeat an earlier
        // answer when the new one comes late, but never go back to an older one.
        const int at = int(answers.indexOf(text));
        QVERIFY2(at >= last, qPrintable(got.join(' ')));
        last = at;
    }
    // At least one numbered answer must have reached the program thread.
    QVERIFY2(last > 1, qPrintable(got.join(' ')));
}

QTEST_MAIN(TstRyControlBlocks)
#include "tst_rycontrolblocks.moc"
