#!/usr/bin/env bash
# Rebuild time of the debugger's drawn program for 500, 2,000 and 5,000
# statements (medians), beside the target (200 ms at 2,000 statements).
# usage: bench/debugger-layout/run.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
cmake --build "$build" --target bench_debugger_layout >/dev/null
"$build/testbin/bench_debugger_layout"
