// Executor, run-time errors, stop, flow control, calls and handlers on
// hand-assembled code pages.
#include <atomic>
#include <chrono>
#include <thread>

#include "assembler.h"
#include "check.h"
#include "compile_helper.h"
#include "test_segment.h"

using namespace ryasm;

namespace {

// Constant cells of int, uint and str made from their text.
VALCELL* I(const char* t) { return constant(RY_T_INT, t); }
VALCELL* U(const char* t) { return constant(RY_T_UINT, t); }
VALCELL* S(const char* t) { return constant(RY_T_STR, t); }

void test_output_and_nothing_loaded()
{
    SECTION("output");
    CHECK(reset());
    // Right after a reset, the run returns 0.
    CHECK_EQ(ry_run(0), 0);  // main block free: nothing runs
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* x = variable(RY_T_INT, "x");
    VALCELL* five = I("5");
    VALCELL* hello = S("hello");
    begin(m);
    op("int", nullptr, {x, five});
    op("say", nullptr, {hello, x});
    end({x});
    CHECK_EQ(ry_run(0), 0);
    // say separates its values with a space and ends with a bare newline. Compiled puts output
    // instead ends each line with a space before the newline.
    CHECK_STR(output, "hello 5\n");
    CHECK(x->flags & RY_CELL_FREE);  // the finaliser deleted it
}

void test_runtime_error()
{
    SECTION("runtime error");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* x = variable(RY_T_STR, "x");
    VALCELL* code = U("7");
    begin(m);
    op("str", nullptr, {x});
    // The record's location text, "fail 7;", becomes ry_state.error_location when it fails. The
    // say after it never runs, yet x is still freed.
    record("fail 7;", ry_find_operation("fail")->function, nullptr, {code});
    op("say", nullptr, {x});
    end({x});
    CHECK_EQ(ry_run(0), 7);
    CHECK_STR(ry_state.error_location, "fail 7;");
    CHECK(x->flags & RY_CELL_FREE);
    CHECK_STR(output, "");
}

// An endless loop whose body is an operation the executor calls, one it
// does in place, nothing, or a block variable holding no code; or an endless
// "for" (a step of 0) whose body is done in place, or empty.
enum class Body { called, in_place, empty, no_code, for_in_place, for_empty };
constexpr Body every_body[] = {Body::called,  Body::in_place,     Body::empty,
                               Body::no_code, Body::for_in_place, Body::for_empty};

void assemble_endless_loop(Body kind = Body::called)
{
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* body = block();
    VALCELL* n = variable(RY_T_INT, "n");
    VALCELL* i = variable(RY_T_INT, "i");
    begin(m);
    op("int", nullptr, {n, i});
    // A step of 0 never carries i from 0 to 2, so this "for" never ends.
    if (kind == Body::for_in_place || kind == Body::for_empty)
        op("for", nullptr, {i, I("0"), I("2"), I("0"), body});
    else
        op("loop", nullptr, {body});
    end({n, i});
    if (kind == Body::no_code) {
        body->value.code = nullptr;  // a block variable whose declaration has not run
        return;
    }
    begin(body);
    // As the enum describes, add is an operation the executor calls, while += is done in place.
    if (kind == Body::called)
        op("add", nullptr, {n, I("1")});
    else if (kind == Body::in_place || kind == Body::for_in_place)
        op("+=", nullptr, {n, I("1")});
    end();
}

void test_stop_and_onstop()
{
    SECTION("stop");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* h = block();
    VALCELL* bye = S("bye");
    begin(m);
    op("onstop", nullptr, {h});
    op("stop", nullptr, {});
    op("say", nullptr, {S("never")});
    end();
    begin(h);
    op("say", nullptr, {bye});
    op("stop", nullptr, {});  // a second stop does not run the handler again
    op("say", nullptr, {S("never")});
    end();
    // The first stop returns 38 and runs the handler once. The handler's own stop ends it before
    // its second say.
    CHECK_EQ(ry_run(0), 38);
    CHECK_STR(output, "bye\n");

    // A stop raised from outside, here by the interrupt callback, which
    // every endless loop keeps calling, is seen after the next operation.
    for (Body kind : every_body) {
        SECTION("stop from the interrupt callback");
        assemble_endless_loop(kind);
        // These are statics so the lambdas stay captureless and can be stored as callbacks.
        static int calls;
        calls = 0;
        ry_state.interrupt_callback = [](int) {
            if (++calls == 10)
                ry_state.stop_flag.store(1);
        };
        CHECK_EQ(ry_run(0), 38);
        ry_state.interrupt_callback = nullptr;
        // When the run returns, the stop flag has been cleared back to 0.
        CHECK_EQ(ry_state.stop_flag.load(), 0);
    }
}

// A stop requested from another thread ends a tight loop at once: the bound
// is generous, for slow and loaded machines; what it catches is a stop that
// waits for the loop's end.
void test_stop_is_prompt()
{
    for (Body kind : every_body) {
        SECTION("stop from another thread");
        assemble_endless_loop(kind);
        // The flag is set by the first interrupt callback, which proves the loop is running.
        static std::atomic<bool> running;
        running = false;
        ry_state.interrupt_callback = [](int) { running = true; };
        int result = -1;
        std::thread run([&result] { result = ry_run(0); });
        // Waiting for the loop to start ensures the stop lands in the middle of the loop, not
        // before it.
        while (!running)
            std::this_thread::yield();
        // Time is measured from the moment the flag is set until the thread has joined.
        auto asked = std::chrono::steady_clock::now();
        ry_state.stop_flag.store(1);
        run.join();
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        ry_state.interrupt_callback = nullptr;
        CHECK_EQ(result, 38);
        CHECK(waited.count() < 1000);
    }
}

// The stop handler and the stop word: the stop being handled, asked for
// again from outside (as a shutdown does every 50 ms), cuts neither the
// handler nor a wait in it; a new stop ends the handler at once. Runs on a
// thread of its own, as in the tool plug-ins.
void test_stop_handler_and_stops_asked_again()
{
    using clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        const char* source;
        bool new_stop;   // after the asks, a new stop ends the handler
        const char* expect;
    };
    // The first handler prints, waits 300 ms and prints again. The second handler prints and then
    // loops forever, so only a new stop can end it.
    const Case cases[] = {
        {"stop asked again during the handler's wait",
         "onstop { puts \"begun\"; delay 300; puts \"waited\"; };\nloop { delay 1; };\n", false,
         "begun \nwaited \n"},
        {"new stop ends an endless handler",
         "onstop { puts \"begun\"; loop { delay 100; }; };\nloop { delay 1; };\n", true, "begun \n"},
    };
    for (const Case& c : cases) {
        SECTION(c.name);
        CHECK_EQ(rytest::compile(c.source), 0);
        ryasm::output.clear();
        static std::atomic<int> operations;
        operations = 0;
        ry_state.interrupt_callback = [](int) { ++operations; };
        std::atomic<int> result{-1};
        std::thread run([&result] { result = ry_run(0); });
        while (operations < 3)  // the handler is installed, the main loop runs
            std::this_thread::yield();
        // The first ask starts the handler.
        ry_stop_ask(ry_state.stop_flag);
        // This waits until the flag reads RY_STOP_HELD while the handler runs, or until the run
        // has already ended.
        while (ry_state.stop_flag.load() != RY_STOP_HELD && result.load() < 0)
            std::this_thread::yield();
        const auto begun = clock::now();
        // asked again and again while the handler waits
        for (int i = 0; i < 40 && result.load() < 0; ++i) {
            ry_stop_ask(ry_state.stop_flag);
            // Asking again leaves the flag held, so the handler keeps running.
            CHECK_EQ(ry_state.stop_flag.load(), RY_STOP_HELD);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (c.new_stop) {
            CHECK_EQ(result.load(), -1);  // the endless handler still runs
            // Unlike a repeated ask, ry_stop_anew ends the endless handler.
            ry_stop_anew(ry_state.stop_flag);
        }
        run.join();
        ry_state.interrupt_callback = nullptr;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - begun).count();
        CHECK_EQ(result.load(), 38);
        CHECK_STR(ryasm::output.c_str(), c.expect);
        // After the run, the flag is back to 0 in both cases.
        CHECK_EQ(ry_state.stop_flag.load(), 0);
        if (!c.new_stop)
            CHECK(ms >= 295);  // the handler's delay ran its full length
    }
}

void test_onerror()
{
    SECTION("onerror");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* h = block();
    VALCELL* code = result(RY_T_UINT);
    begin(m);
    op("onerror", nullptr, {h});
    op("fail", nullptr, {U("35")});
    end();
    begin(h);
    // Inside the handler, errorcode gives 35. The run still returns 35, so handling the error does
    // not clear it.
    op("errorcode", code, {});
    op("say", nullptr, {S("handled"), code});
    end();
    CHECK_EQ(ry_run(0), 35);
    CHECK_STR(output, "handled 35\n");

    // an operation failing with 38 itself does not call the handler
    CHECK(reset());
    m = main_block();
    h = block();
    begin(m);
    op("onerror", nullptr, {h});
    op("fail", nullptr, {U("38")});
    end();
    begin(h);
    op("say", nullptr, {S("handled")});
    end();
    CHECK_EQ(ry_run(0), 38);
    CHECK_STR(output, "");

    // An extension's message table stays with its own failure: kept when the
    // handler runs through, dropped when the handler fails in the engine.
    for (bool handler_fails : {false, true}) {
        CHECK(reset());
        m = main_block();
        h = block();
        begin(m);
        op("onerror", nullptr, {h});
        // failown is the installed test segment's operation. It fails with code 4 and its own
        // message table.
        op("failown", nullptr, {});
        end();
        begin(h);
        op("say", nullptr, {S("handled")});
        if (handler_fails)
            op("fail", nullptr, {U("35")});
        end();
        // If the handler also fails with 35, that code replaces 4 and the extension's table is
        // dropped.
        CHECK_EQ(ry_run(0), handler_fails ? 35 : 4);
        CHECK_STR(output, "handled\n");
        CHECK(ry_state.ext_error_messages == (handler_fails ? nullptr : const_cast<char**>(testseg::messages)));
    }
}

void test_loops()
{
    SECTION("loop counter");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* body = block();
    VALCELL* k = variable(RY_T_INT, "k");
    VALCELL* total = variable(RY_T_INT, "total");
    begin(m);
    op("int", nullptr, {k, total});
    // With a count of 3, the body sees k as 0, 1 and 2, so total is 0 + 1 + 2 = 3, and k ends at
    // 3.
    op("loop", nullptr, {body, U("3"), k});
    op("say", nullptr, {k, total});
    end({k, total});
    begin(body);
    op("add", nullptr, {total, k});
    end();
    CHECK_EQ(ry_run(0), 0);
    CHECK_STR(output, "3 3\n");

    SECTION("loop float step");
    CHECK(reset());
    m = main_block();
    body = block();
    VALCELL* f = variable(RY_T_FLOAT, "f");
    begin(m);
    op("float", nullptr, {f});
    // Two passes starting at 0.5 with a step of 0.25 print 0.50 and 0.75. After the loop, f holds
    // 0.5 + 2 * 0.25 = 1.00.
    op("loop", nullptr, {body, U("2"), f, constant(RY_T_FLOAT, "0.5"), constant(RY_T_FLOAT, "0.25")});
    op("say", nullptr, {f});
    end({f});
    begin(body);
    op("say", nullptr, {f});
    end();
    CHECK_EQ(ry_run(0), 0);
    CHECK_STR(output, "0.50\n0.75\n1.00\n");

    SECTION("nested break and continue in switch");
    CHECK(reset());
    m = main_block();
    VALCELL* outer = block();
    VALCELL* inner = block();
    VALCELL* sw = block();
    VALCELL* i = variable(RY_T_INT, "i");
    VALCELL* j = variable(RY_T_INT, "j");
    begin(m);
    op("int", nullptr, {i, j});
    op("loop", nullptr, {outer, U("2"), i});
    end({i, j});
    begin(outer);
    op("loop", nullptr, {inner, U("5"), j});
    // Selector 0 runs the first block, sw. The expected output shows that its continue ends sw,
    // and the outer body goes on to its say.
    op("switch", nullptr, {U("0"), sw});
    op("say", nullptr, {S("after switch"), i, j});
    end();
    begin(inner);
    op("break", nullptr, {});
    end();
    begin(sw);
    op("continue", nullptr, {});
    op("say", nullptr, {S("never")});
    end();
    CHECK_EQ(ry_run(0), 0);
    // The inner loop breaks on its first pass, and the output shows j as 1 afterwards.
    CHECK_STR(output, "after switch 0 1\nafter switch 1 1\n");
}

void test_for_table()
{
    struct Case {
        const char *from, *to, *step;
        int result;
        const char* out;
    } cases[] = {
        {"1", "3", "1", 0, "1\n2\n3\n4\n"},
        {"3", "1", "-1", 0, "3\n2\n1\n0\n"},
        {"1", "3", "-1", 73, "1\n"},
        {"5", "5", "1", 0, "5\n6\n"},
    };
    for (const Case& c : cases) {
        SECTION("for");
        CHECK(reset());
        VALCELL* m = main_block();
        VALCELL* body = block();
        VALCELL* i = variable(RY_T_INT, "i");
        begin(m);
        op("int", nullptr, {i});
        op("for", nullptr, {i, I(c.from), I(c.to), I(c.step), body});
        op("say", nullptr, {i});
        end({i});
        begin(body);
        op("say", nullptr, {i});
        end();
        CHECK_EQ(ry_run(0), c.result);
        CHECK_STR(output, c.out);
    }
}

void test_calls()
{
    SECTION("call parameters");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* b = block();
    VALCELL* x = variable(RY_T_INT, "x");
    VALCELL* n = result(RY_T_UINT);
    VALCELL* v0 = result(RY_T_BOOL);
    VALCELL* v1 = result(RY_T_BOOL);
    VALCELL* p2 = result(RY_T_INT);
    begin(m);
    op("int", nullptr, {x});
    op("call", nullptr, {b, x, I("5")});
    op("say", nullptr, {x});
    op("npars", n, {});
    op("say", nullptr, {n});
    end({x});
    begin(b);
    op("npars", n, {});
    op("isparvar", v0, {U("0")});
    op("isparvar", v1, {U("1")});
    op("par@", nullptr, {U("0"), I("7")});
    op("par#", p2, {U("2"), I("9")});
    op("say", nullptr, {n, v0, v1, p2});
    end();
    CHECK_EQ(ry_run(0), 0);
    // Parameter 0 is the variable x (TRUE) and parameter 1 is a constant (FALSE). par# at index 2,
    // past the two parameters, gives its second operand 9. par@ writes 7 into x. Outside a call,
    // npars gives 0.
    CHECK_STR(output, "2 TRUE FALSE 9\n7\n0\n");

    struct Case {
        const char* name;
        int params;
        int code;
    } failing[] = {{"par@", 2, 14}, {"par#", 1, 4}, {"return", 0, 30}};
    for (const Case& c : failing) {
        SECTION(c.name);
        CHECK(reset());
        m = main_block();
        b = block();
        VALCELL* r = result(RY_T_INT);
        bool in_call = c.code != 30;
        begin(m);
        if (in_call)
            op("call", nullptr, {b, I("1"), I("5")});
        else
            op("return", nullptr, {});
        end();
        begin(b);
        if (c.params == 2)
            op(c.name, nullptr, {U("1"), I("7")});
        else
            op(c.name, r, {U("2")});
        end();
        CHECK_EQ(ry_run(0), c.code);
    }

    SECTION("return ends loops and the call");
    CHECK(reset());
    m = main_block();
    b = block();
    VALCELL* l1 = block();
    VALCELL* l2 = block();
    VALCELL* r = result(RY_T_INT);
    begin(m);
    op("call", r, {b});
    op("say", nullptr, {S("after"), r});
    end();
    begin(b);
    op("loop", nullptr, {l1});
    end();
    begin(l1);
    op("loop", nullptr, {l2});
    end();
    begin(l2);
    op("return", nullptr, {I("42")});
    op("say", nullptr, {S("never")});
    end();
    CHECK_EQ(ry_run(0), 0);
    // return from inside two nested loops ends both loops and the call, and 42 becomes the call's
    // result.
    CHECK_STR(output, "after 42\n");
}

void test_switch_case_and_code()
{
    SECTION("case and switch");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* b0 = block();
    VALCELL* b1 = block();
    VALCELL* c1 = result(RY_T_UINT);
    VALCELL* c2 = result(RY_T_UINT);
    VALCELL* bv = variable(RY_T_BLOCK, "bv");
    begin(m);
    op("case", c1, {I("3"), I("1"), I("2"), I("3")});
    op("case", c2, {I("4"), I("1"), I("2"), I("3")});
    op("say", nullptr, {c1, c2});
    op("switch", nullptr, {U("5"), b0, b1});
    op("switch", nullptr, {U("1"), b0, b1});
    op("block", nullptr, {bv});
    op("code", nullptr, {bv, b0});
    op("exec", nullptr, {bv});
    end({bv});
    begin(b0);
    op("say", nullptr, {S("b0")});
    end();
    begin(b1);
    op("say", nullptr, {S("b1")});
    end();
    CHECK_EQ(ry_run(0), 0);
    // case gives the zero-based index of the first value among the rest: 3 is at index 2, and 4 is
    // missing, which gives 3, the count of candidates. switch 5 runs neither block, switch 1 runs
    // b1, and code puts b0's code into bv.
    CHECK_STR(output, "2 3\nb1\nb0\n");
}

void test_pending_block_and_depth()
{
    SECTION("pending block");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* p = block();
    begin(m);
    op("post", nullptr, {p});
    op("say", nullptr, {S("main")});
    end();
    begin(p);
    op("say", nullptr, {S("pending")});
    end();
    CHECK_EQ(ry_run(0), 0);
    // The posted block runs before main's say, and the pending slot is null again after the run.
    CHECK_STR(output, "pending\nmain\n");
    CHECK(ry_state.pending_block.load() == nullptr);

    SECTION("nesting limit");
    CHECK(reset());
    m = main_block();
    VALCELL* self = block();
    begin(m);
    op("exec", nullptr, {self});
    end();
    begin(self);
    op("exec", nullptr, {self});
    end();
    // A block that execs itself reaches the nesting limit and the run returns 53.
    CHECK_EQ(ry_run(0), 53);

    // The guard keeps room below it for the error handler, which runs.
    SECTION("nesting limit with an error handler");
    CHECK(reset());
    m = main_block();
    self = block();
    VALCELL* h = block();
    VALCELL* code = result(RY_T_UINT);
    begin(m);
    op("onerror", nullptr, {h});
    op("exec", nullptr, {self});
    end();
    begin(self);
    op("exec", nullptr, {self});
    end();
    begin(h);
    op("errorcode", code, {});
    op("say", nullptr, {S("handled"), code});
    end();
    CHECK_EQ(ry_run(0), 53);
    CHECK_STR(output, "handled 53\n");

    // A cell of another type is never run as code, whatever its value holds.
    SECTION("number as a block");
    CHECK(reset());
    m = main_block();
    VALCELL* number = U("4096");
    begin(m);
    op("exec", nullptr, {number});
    end();
    // exec on a uint constant fails with 32.
    CHECK_EQ(ry_run(0), 32);
}

void test_arrays()
{
    struct Case {
        const char* size;
        int code;
    } cases[] = {{"0", 39}, {"1048577", 39}, {"1048576", 0}};
    for (const Case& c : cases) {
        SECTION("array size");
        CHECK(reset());
        VALCELL* m = main_block();
        VALCELL* a = variable(RY_T_INT, "a");
        begin(m);
        // A marker before the size makes this an array declaration, the same layout the compiler
        // emits.
        op("int", nullptr, {marker(), U(c.size), a});
        end({a});
        CHECK_EQ(ry_run(0), c.code);
        CHECK(a->flags & RY_CELL_FREE);
    }

    SECTION("array element");
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* a = variable(RY_T_INT, "a");
    begin(m);
    op("int", nullptr, {marker(), U("3"), a});
    RyWord* say = nullptr;
    RyWord* element = record("a[2]", ry_array_element, nullptr, {a, U("2")}, 1);
    say = op("add", nullptr, {nullptr, I("6")});
    // Header word 3 is the element record's reference. Pointing it at word 4, the add record's
    // first parameter slot, makes add work on a[2].
    element[3] = reinterpret_cast<RyWord>(&say[4]);
    RyWord* element2 = record("a[3]", ry_array_element, nullptr, {a, U("3")}, 1);
    RyWord* say2 = op("say", nullptr, {nullptr});
    // Index 3 of a three-element array fails with 45 before the say runs, and a is still freed.
    element2[3] = reinterpret_cast<RyWord>(&say2[4]);
    end({a});
    CHECK_EQ(ry_run(0), 45);
    CHECK(a->flags & RY_CELL_FREE);
}

} // namespace

int main()
{
    // The test segment is installed before any test uses its operations, such as failown.
    testseg::install();
    test_output_and_nothing_loaded();
    test_runtime_error();
    test_stop_and_onstop();
    test_stop_is_prompt();
    test_stop_handler_and_stops_asked_again();
    test_onerror();
    test_loops();
    test_for_table();
    test_calls();
    test_switch_case_and_code();
    test_pending_block_and_depth();
    test_arrays();
    // tables freed and built again: the kept extension segment registers anew
    ry_free_environment(1);
    test_output_and_nothing_loaded();
    // After the rebuild, add's first parameter type resolves again to the current int type.
    CHECK(ry_find_operation("add")->parameters[0].type.type == ry_type(RY_T_INT));
    ry_free_environment(1);
    return check::summary();
}
