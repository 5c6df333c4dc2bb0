#!/usr/bin/env bash
# Operations per second of a tight loop in a free run under the debugger
# beside the run-only engine (target: at least half its speed).
# usage: bench/debugger-run/run.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
cmake --build "$build" --target bench_debugger_run ryrun >/dev/null
"$build/testbin/bench_debugger_run" "$build/bin/ryrun"
