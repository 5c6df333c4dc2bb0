#!/usr/bin/env bash
# Time to route and draw all lines of generated schemes of 50, 200 and 800
# blocks (two connections per block) on the scheme scene, offscreen.
# usage: bench/routing/run.sh [build-dir] [blocks ...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
cmake --build "$build" --target bench_routing >/dev/null
"$build/testbin/bench_routing" "$@"
