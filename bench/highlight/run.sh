#!/usr/bin/env bash
# Colouring of a 10,000-line Ry source with the real engine's tables, and the
# time of one keystroke at line 1 (medians), beside the rule-by-rule colouring
# and the targets (100 ms, 5 ms).
# usage: bench/highlight/run.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
cmake --build "$build" --target bench_highlight RY_STD >/dev/null
"$build/testbin/bench_highlight"
