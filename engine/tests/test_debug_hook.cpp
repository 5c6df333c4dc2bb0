// The debugger's build: a hook before every operation but the internal
// conversion and temporaries records, and a stop raised from the hook.
#include "assembler.h"
#include "check.h"

using namespace ryasm;

namespace {

std::vector<std::string> seen;
int stop_at = -1;

void hook(OPERHEADER* record)
{
    seen.emplace_back(record->location);
    if (int(seen.size()) == stop_at)
        ry_state.stop_flag.store(1);
}

} // namespace

int main()
{
    ry_state.operation_hook = hook;
    CHECK(reset());
    VALCELL* m = main_block();
    VALCELL* x = variable(RY_T_INT, "x");
    VALCELL* f = result(RY_T_FLOAT);
    begin(m);
    op("int", nullptr, {x});
    record("convert", ry_convert, f, {reinterpret_cast<void*>(ry_find_conversion(ry_type(RY_T_INT), ry_type(RY_T_FLOAT))), x});
    op("errorcode", result(RY_T_UINT), {});
    end({x});
    CHECK_EQ(ry_run(1), 0);
    CHECK_EQ(seen.size(), 2u);
    if (seen.size() == 2) {
        CHECK_STR(seen[0], "int");
        CHECK_STR(seen[1], "errorcode");
    }

    // a stop set in the hook ends the run before that operation runs
    seen.clear();
    stop_at = 2;
    CHECK_EQ(ry_run(1), 38);
    CHECK_EQ(seen.size(), 2u);
    CHECK(x->flags & RY_CELL_FREE);
    CHECK_EQ(RY_COUNT_MASK, 0xFFu);
    ry_free_environment(1);
    return check::summary();
}
