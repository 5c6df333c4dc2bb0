#!/usr/bin/env bash
# Values per second and round-trip latency (median, p99) through a program-running
# block (input -> Ry echo program -> output) beside a bare cross-thread queued Qt call.
# usage: bench/program-block/run.sh [build-dir] [burst values] [latency rounds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
cmake --build "$build" --target bench_programblock >/dev/null
"$build/testbin/rycontrol/bench_programblock" "$@"
