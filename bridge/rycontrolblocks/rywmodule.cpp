// The module's one block object, its descriptor and rows, and the callback
// table its library calls in a program's thread, all made from this block's
// row of the block table. Each instance is loaded from its own module copy,
// so each has its own object and table.

#include <QByteArray>

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

#include "rywcontrol.h"
#include "thisblock.h"
#include "widgetcallbacks.h"

namespace {

// This is shared with the callbacks, which run in the program's thread. It is null before
// construction and after destruction, when sends do nothing and readings return an invalid
// QVariant.
std::atomic<RyWControl *> moduleObject{nullptr};

// The gate can keep at most eight request kinds.
static_assert(thisBlock.requestCount <= AnswerGate<QVariant>::maxKinds);

// The rows of each request kind: the keyed request signal and, after it, the answer slot.
struct RequestRows {
    const char *key;
    const char *signal;
    const char *answer;
};
// This is indexed by int(Request), so its rows must follow the enum's order.
constexpr RequestRows requestRows[requestKinds] = {
    {"requestForIdx(unsigned int)", "2requestForIdx(unsigned int)", "1answeredNewIdx(int)"},
    {"requestForTxt(unsigned int)", "2requestForTxt(unsigned int)", "1answeredNewTxt(QString)"},
    {"requestForType(unsigned int)", "2requestForType(unsigned int)", "1answeredNewType(int)"},
    {"requestForStr(unsigned int)", "2requestForStr(unsigned int)", "1answeredNewStr(QString)"},
    {"requestForData(unsigned int)", "2requestForData(unsigned int)", "1answeredNewData(QVariant)"},
    {"requestForDouble(unsigned int)", "2requestForDouble(unsigned int)", "1answeredNewDouble(double)"},
    {"requestForDial(unsigned int)", "2requestForDial(unsigned int)", "1answeredNewDial(int)"},
    {"requestForSlider(unsigned int)", "2requestForSlider(unsigned int)", "1answeredNewSlider(int)"},
    {"requestForInt(unsigned int)", "2requestForInt(unsigned int)", "1answeredNewInt(int)"},
    {"requestForText(unsigned int)", "2requestForText(unsigned int)", "1answeredNewText(QString)"},
    {"requestForProgress(unsigned int)", "2requestForProgress(unsigned int)", "1answeredNewProgress(QString)"},
    {"requestForCheck(unsigned int)", "2requestForCheck(unsigned int)", "1answeredNewCheck(uint)"},
    {"requestForButton(unsigned int)", "2requestForButton(unsigned int)", "1answeredNewButton(bool)"},
    {"requestForRadio(unsigned int)", "2requestForRadio(unsigned int)", "1answeredNewRadio(bool)"},
};

// There is one deliverSignal row, then a signal row and an answer row per request. For example,
// the combo's five requests give 11 rows, and a block without requests gives 1.
constexpr int rowCount = 1 + 2 * thisBlock.requestCount;

constexpr std::array<SOCKETINFO, rowCount> makeRows()
{
    std::array<SOCKETINFO, rowCount> rows{};
    // The "2" and "1" prefixes in these rows are Qt's signal and slot codes, as SIGNAL() and
    // SLOT() produce them.
    rows[0] = {nullptr, "deliverSignalQVariant", "2deliverSignal(const char*,uint,const char*,QVariant)", 0, 0, 0};
    for (int i = 0; i < thisBlock.requestCount; ++i) {
        const RequestRows &r = requestRows[int(thisBlock.requests[i].kind)];
        // Request i takes rows 1 + 2i (its signal) and 2 + 2i (its answer slot).
        rows[size_t(1 + 2 * i)] = {nullptr, r.key, r.signal, 0, 1, 0};
        rows[size_t(2 + 2 * i)] = {nullptr, nullptr, r.answer, 0, 0, 0};
    }
    return rows;
}
std::array<SOCKETINFO, rowCount> rows = makeRows();

// ---- the callbacks, one function per slot ----

template <int S>
void send(const QVariant &value, uint32_t instance)
{
    if (RyWControl *block = moduleObject.load())
        block->send(thisBlock.calls[S].method, instance, value);
}

template <int S>
void sendText(const char *text, uint32_t instance)
{
    if (RyWControl *block = moduleObject.load())
        block->send(thisBlock.calls[S].method, instance, block->fromProgram(text));
}
template <int S>
void sendBool(int32_t value, uint32_t instance) { send<S>(QVariant((value & 0xFF) != 0), instance); }
template <int S>
void sendInt(int32_t value, uint32_t instance) { send<S>(QVariant(int(value)), instance); }
template <int S>
void sendUint(uint32_t value, uint32_t instance) { send<S>(QVariant(uint(value)), instance); }
template <int S>
void sendDouble(double value, uint32_t instance) { send<S>(QVariant(value), instance); }
template <int S>
void sendZero(uint32_t instance) { send<S>(QVariant(int(0)), instance); }

template <int S>
QVariant ask(uint32_t instance)
{
    RyWControl *block = moduleObject.load();
    // The slot's request field is a block-local request index, which is what RyWControl::ask
    // expects.
    return block ? block->ask(thisBlock.calls[S].request, instance) : QVariant();
}

template <int S>
int32_t askInt(uint32_t instance) { return ask<S>(instance).toInt(); }
template <int S>
uint32_t askUint(uint32_t instance) { return ask<S>(instance).toUInt(); }
template <int S>
bool askBool(uint32_t instance) { return ask<S>(instance).toBool(); }
template <int S>
double askDouble(uint32_t instance) { return ask<S>(instance).toDouble(); }

template <int S>
void askText(char *buffer, uint32_t instance)
{
    RyWControl *block = moduleObject.load();
    // The text is encoded, then cut to RYW_TEXT_BYTES. A shorter text gets a zero after it; one of
    // exactly that length or longer fills the buffer with no zero.
    const QByteArray text = block ? block->toProgram(ask<S>(instance).toString()) : QByteArray();
    const size_t length = std::min<size_t>(size_t(text.size()), RYW_TEXT_BYTES);
    std::memcpy(buffer, text.constData(), length);
    if (length < RYW_TEXT_BYTES)
        buffer[length] = 0;
}

template <int S>
uint64_t askData(uint32_t instance)
{
    const QVariant data = ask<S>(instance);
    uint64_t bits = 0;
    // The answer is packed into 64 bits by its type. For example, true gives 1, int -5 gives
    // 0x00000000FFFFFFFB, and a double keeps its raw bits. Any other type, or no answer, gives 0.
    switch (data.typeId()) {
    case QMetaType::Bool:
        bits = data.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
        bits = uint32_t(data.toInt());
        break;
    case QMetaType::UInt:
        bits = data.toUInt();
        break;
    case QMetaType::Double: {
        const double value = data.toDouble();
        std::memcpy(&bits, &value, sizeof bits);
        break;
    }
    default:
        break;
    }
    return bits;
}

template <typename F>
void *entry(F function)
{
    return reinterpret_cast<void *>(function);
}

template <int S>
void *callback()
{
    // The function for slot S is chosen at compile time from its kind. Readings also follow the
    // answer type of the request they name, and a table row whose reading does not match its
    // request's answer type fails the build.
    constexpr SlotSpec slot = thisBlock.calls[S];
    if constexpr (slot.kind == Slot::Text)
        return entry(&sendText<S>);
    else if constexpr (slot.kind == Slot::Bool)
        return entry(&sendBool<S>);
    else if constexpr (slot.kind == Slot::Int)
        return entry(&sendInt<S>);
    else if constexpr (slot.kind == Slot::Uint)
        return entry(&sendUint<S>);
    else if constexpr (slot.kind == Slot::Double)
        return entry(&sendDouble<S>);
    else if constexpr (slot.kind == Slot::Zero)
        return entry(&sendZero<S>);
    else {
        constexpr Answer answer = answerOf(thisBlock.requests[slot.request].kind);
        if constexpr (slot.kind == Slot::AskText) {
            static_assert(answer == Answer::Text);
            return entry(&askText<S>);
        } else if constexpr (slot.kind == Slot::AskData) {
            static_assert(answer == Answer::Data);
            return entry(&askData<S>);
        } else if constexpr (answer == Answer::Int)
            return entry(&askInt<S>);
        else if constexpr (answer == Answer::Uint)
            return entry(&askUint<S>);
        else if constexpr (answer == Answer::Bool)
            return entry(&askBool<S>);
        else {
            static_assert(answer == Answer::Double);
            return entry(&askDouble<S>);
        }
    }
}

template <size_t... S>
std::array<void *, sizeof...(S)> makeCallbacks(std::index_sequence<S...>)
{
    // The table is in slot order, so the library's slot indices address these functions directly.
    return {callback<int(S)>()...};
}
std::array<void *, size_t(thisBlock.callCount)> callbacks =
    makeCallbacks(std::make_index_sequence<size_t(thisBlock.callCount)>());

// The descriptor gives the interface name, the callback table and the socket rows with their
// count.
const SEGINTERFACES staticDescriptor = {
    nullptr, thisBlock.interfaceName, nullptr, nullptr, callbacks.data(), rows.data(), rowCount, 0, 2, nullptr, 0,
    nullptr, nullptr,                 nullptr, nullptr, nullptr,          nullptr,     nullptr,  nullptr, nullptr,
    nullptr,
};

} // namespace

RyWControl::RyWControl() : PluginInterface(staticDescriptor)
{
    descriptor.object = this;
    // Stores are shared before the object is published below, so no callback reaches a gate whose
    // sharing is not yet set.
    for (int i = 0; i < thisBlock.requestCount; ++i)
        if (thisBlock.requests[i].store >= 0)
            answers.shareStore(i, thisBlock.requests[i].store);
    moduleObject = this;
}

RyWControl::~RyWControl()
{
    RyWControl *self = this;
    // Clears the pointer only if it still holds this object.
    moduleObject.compare_exchange_strong(self, nullptr);
}
