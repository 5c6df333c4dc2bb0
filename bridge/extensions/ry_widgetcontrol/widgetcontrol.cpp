// A widget-control library: the operations that set and read one kind of
// panel widget through the Ry control block of that kind, made from this
// library's row of the library table.

#include <array>
#include <cstring>
#include <utility>

#include "libraries.h"
#include "ryextframe.h"
#include "widgetcallbacks.h"

#ifndef RYW_LIBRARY
#error "RYW_LIBRARY names the widget-control library this module is built as"
#endif

namespace {

// The library's row is picked at compile time from RYW_LIBRARY, so its operation and slot counts
// are constants that the static_assert and the array sizes below can use.
constexpr const LibrarySpec &library = ryw::library(RYW_LIBRARY);
constexpr int operationCount = library.operationCount;

// This is how many consecutive callback slots an operation reads, starting at op.slot. GetData
// reads three: the current index, the 64-bit data and the text. SetData reads five, one per data
// type, in the order bool, int, uint, float, str. Every other call reads one.
constexpr int slotsUsed(const Operation &op)
{
    return op.call == Call::GetData ? 3 : op.call == Call::SetData ? 5 : 1;
}

// This holds only if every operation's whole run of slots lies inside the table. For example, with
// slotCount 16, a SetData at slot 12 needs slots 12 to 16, and 12 + 5 = 17 > 16, so the build
// fails.
constexpr bool slotsInTable()
{
    for (int i = 0; i < operationCount; ++i) {
        const Operation &op = library.operations[i];
        const int used = slotsUsed(op);
        if (op.slot < 0 || op.slot + used > library.slotCount)
            return false;
    }
    return true;
}
static_assert(slotsInTable(), "an operation calls a slot beyond the block's table");

// The copy of the control block's callback table.
std::array<void *, size_t(library.slotCount)> block{};

// Reinterprets a stored table entry as the callback type F, which must be the type the block put
// into that slot.
template <typename F>
F slot(int i)
{
    return reinterpret_cast<F>(block[size_t(i)]);
}

// Checks every slot the operation will read, not just the first. A GetData whose text slot is null
// is therefore refused before anything is asked.
bool bound(const Operation &op)
{
    const int used = slotsUsed(op);
    for (int i = op.slot; i < op.slot + used; ++i)
        if (!block[size_t(i)])
            return false;
    return true;
}

// A text the block wrote (at most RYW_TEXT_BYTES bytes, maybe without its
// zero) goes into the result only as far as the result's buffer holds.
template <typename Ask>
void takeText(void *result, Ask ask)
{
    // One byte more than the block may write. The block can fill all RYW_TEXT_BYTES bytes without
    // a zero, and the extra byte set below still ends the text.
    char text[RYW_TEXT_BYTES + 1];
    ask(text);
    text[RYW_TEXT_BYTES] = 0;
    ry_set_text(result, text);
}

// The engine's type indices of the values a list item's data can hold.
enum : int { strIndex = 0, boolIndex = 2, intIndex = 3, uintIndex = 4, floatIndex = 5 };

// The list's current item data, converted to the type of the result; a list
// without a current item (or with data of another type) leaves it as it was.
int getData(const Operation &op, void *result, uint32_t instance)
{
    // The first GetData slot answers the engine type index of the current item's data. Only index
    // 0 or 2 through 5 go on. Anything else returns 1 and leaves the result untouched.
    const int index = slot<RyWAskInt>(op.slot)(instance);
    if (index != strIndex && (index < boolIndex || index > floatIndex))
        return 1;
    TYPDESC *type = ry_type_at(index);
    if (!result || !type || !type->create || !type->destroy || !ry_engine.assign)
        return 1;
    VALCELL value{};
    value.flags = RY_CELL_FREE;
    value.type = type;
    VALCELL *cell = &value;
    // A cell of the engine's type is made so that assign can convert it to the result's type. If
    // creation fails, 0 is returned and nothing is assigned.
    if (!type->create(nullptr, &cell, 1))
        return 0;
    if (index == strIndex) {
        takeText(&value, [&](char *text) { slot<RyWAskText>(op.slot + 2)(text, instance); });
    } else {
        // The block's 64 bits are copied into the cell as they stand. An int arrives zero-extended
        // in the low 32 bits, and a float arrives as its raw double bits.
        const uint64_t bits = slot<RyWAskData>(op.slot + 1)(instance);
        std::memcpy(&value.value, &bits, sizeof bits);
    }
    // The temporary cell is destroyed after the assign, whatever the assign returns, and the
    // assign's result becomes the operation's result.
    const int assigned = ry_engine.assign(&value, static_cast<VALCELL *>(result));
    type->destroy(nullptr, &cell, 1);
    return assigned;
}

void setData(const Operation &op, VALCELL *value, uint32_t instance)
{
    // The value's engine type name picks which of the five SetData slots gets it. A value of any
    // other type, or without a type name, sends nothing.
    const char *type = ry_cell_type_name(value);
    if (!type)
        return;
    const std::string_view name = type;
    if (name == "bool")
        slot<RyWSendInt>(op.slot)(int32_t(ry_cell_word(value)), instance);
    else if (name == "int")
        slot<RyWSendInt>(op.slot + 1)(int32_t(ry_cell_word(value)), instance);
    else if (name == "uint")
        slot<RyWSendUint>(op.slot + 2)(ry_cell_word(value), instance);
    else if (name == "float")
        slot<RyWSendDouble>(op.slot + 3)(ry_cell_double(value), instance);
    else if (name == "str")
        slot<RyWSendText>(op.slot + 4)(ry_cell_text(value), instance);
}

int run(const Operation &op, void *result, void **parameters, uint32_t count)
{
    // If any slot this operation reads is still null, the engine's unbound result is returned and
    // no callback is called.
    if (!bound(op))
        return ry_unbound();
    // Parameter 0 is always the widget instance number. Parameter 1, when given, is the value to
    // send.
    const uint32_t instance = ry_cell_word(ry_parameter(parameters, 0));
    VALCELL *value = ry_parameter_count(count) > 1 ? ry_parameter(parameters, 1) : nullptr;
    switch (op.call) {
    case Call::SendText:
        slot<RyWSendText>(op.slot)(ry_cell_text(value), instance);
        break;
    case Call::SendInt:
        slot<RyWSendInt>(op.slot)(int32_t(ry_cell_word(value)), instance);
        break;
    case Call::SendUint:
        slot<RyWSendUint>(op.slot)(ry_cell_word(value), instance);
        break;
    case Call::SendDouble:
        slot<RyWSendDouble>(op.slot)(ry_cell_double(value), instance);
        break;
    case Call::SendZero:
        slot<RyWSendZero>(op.slot)(instance);
        break;
    case Call::AskInt:
        ry_set_word(result, uint32_t(slot<RyWAskInt>(op.slot)(instance)));
        break;
    case Call::AskUint:
        ry_set_word(result, slot<RyWAskUint>(op.slot)(instance));
        break;
    case Call::AskBool:
        ry_set_word(result, slot<RyWAskBool>(op.slot)(instance) ? 1 : 0);
        break;
    case Call::AskDouble:
        ry_set_double(result, slot<RyWAskDouble>(op.slot)(instance));
        break;
    case Call::AskText:
        takeText(result, [&](char *text) { slot<RyWAskText>(op.slot)(text, instance); });
        break;
    case Call::AddTexts:
        // Each parameter from index 1 on is sent as a separate text through the same slot. For
        // example, three texts after the instance make three calls in argument order.
        for (int i = 1; i < ry_parameter_count(count); ++i)
            slot<RyWSendText>(op.slot)(ry_cell_text(ry_parameter(parameters, i)), instance);
        break;
    case Call::GetData:
        return getData(op, result, instance);
    case Call::SetData:
        if (value)
            setData(op, value, instance);
        break;
    }
    // Every call except GetData reports 1.
    return 1;
}

// Each operation index gets its own function with the engine's plain signature, so the operation's
// record can be found without any state passed by the caller.
template <int I>
int operation(void *result, void **parameters, uint32_t count)
{
    return run(library.operations[I], result, parameters, count);
}

template <size_t... I>
constexpr std::array<RyOperation, sizeof...(I)> makeFunctions(std::index_sequence<I...>)
{
    return {&operation<int(I)>...};
}
// This builds one function pointer per operation at compile time, indexed like library.operations,
// for the records below.
constexpr auto functions = makeFunctions(std::make_index_sequence<size_t(operationCount)>());

const char *typeName(Value v)
{
    switch (v) {
    case Value::Str: return "str";
    case Value::Bool: return "bool";
    case Value::Int: return "int";
    case Value::Uint: return "uint";
    case Value::Float: return "float";
    case Value::None: break;
    }
    // Value::None has no type name, which leaves an empty name in a parameter or result record.
    return nullptr;
}

// The operation records. Registration rewrites their type names in place, so
// every operation has parameter records of its own.
struct Records {
    FUNCDESC entries[operationCount];
    PARDESC parameters[operationCount][2];
    RyTypeRef dataTypes[5] = {{"bool"}, {"int"}, {"uint"}, {"float"}, {"str"}};

    Records()
    {
        // Each entry starts with one required parameter, the instance as "uint". A parameter type
        // raises the minimum to 2, and a result type marks the entry as giving a value.
        for (int i = 0; i < operationCount; ++i) {
            const Operation &op = library.operations[i];
            PARDESC *p = parameters[i];
            p[0] = {{"uint"}, 0, 0, nullptr, nullptr};
            p[1] = {{typeName(op.parameter)}, 0, 0, nullptr, nullptr};
            FUNCDESC &e = entries[i];
            e = {op.name, functions[size_t(i)], {typeName(op.result)}, 1, 0, p, 0, {}, nullptr, nullptr};
            if (op.parameter != Value::None)
                e.minimum = 2;
            if (op.result != Value::None)
                e.flags = RY_OP_VALUE;
            // AddTexts takes a variable number of str parameters after the instance.
            if (op.call == Call::AddTexts) {
                p[1].type.name = "str";
                e.minimum = 2;
                e.flags = RY_OP_VARCOUNT | RY_OP_TIED;
            } else if (op.call == Call::SetData) {
                // SetData's parameter takes the list of five data types instead of a single type
                // name.
                p[1] = {{.list = dataTypes}, 5u << 5, 0, nullptr, nullptr};
                e.minimum = 2;
            } else if (op.call == Call::GetData) {
                // GetData's result follows the type it is assigned to, which is why getData
                // converts through the engine's assign.
                e.flags = RY_OP_VALUE | RY_OP_CONTEXT_TYPE;
            }
        }
    }
};
Records records;

// The segment registers one entry per operation under the library's segment name.
FUNCSEG segment = {library.segment, records.entries, uint32_t(operationCount), 0};

} // namespace

// The segment and the callback table copy are handed to the engine together. Every slot read in
// run goes through block.
RY_EXTENSION_LIBRARY(segment, block, nullptr)
