#!/usr/bin/env bash
# Builds the UDP datagram decoder's fuzz target with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs it over its seed corpus and then for a
# short bounded time. Any crash fails the script.
# Usage: run-fuzz.sh [build directory] [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../../../../build/udp-fuzz}"
seconds="${2:-15}"
mkdir -p "$(dirname "$build")"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -g -O1" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build"
# Qt itself is not instrumented; what it keeps until exit is no leak of the decoder.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Stack traces name their functions through llvm-symbolizer (scripts/setup.sh installs it).
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)}"
target="$build/vorel_fuzz_datagram"
work="$build/work"
rm -rf "$work" && mkdir -p "$work"
echo "== UDP datagrams: seed corpus and ${seconds}s random run"
"$target" -runs=0 "$here/corpus"
"$target" -max_total_time="$seconds" -max_len=65507 -timeout=10 -rss_limit_mb=1024 "$work" "$here/corpus"
echo "UDP datagram fuzz run passed"
