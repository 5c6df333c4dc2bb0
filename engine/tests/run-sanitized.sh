#!/usr/bin/env bash
# Builds the engine alone with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs its tests, then each fuzz target over its
# seed corpus plus a short bounded random run. Any failure fails the script.
# Usage: run-sanitized.sh [build directory] [seconds per fuzz target] [seconds per comparing target]
# The comparing targets (each input run twice) get their own, shorter default.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
engine="$(dirname "$here")"
build="${1:-$engine/../build/engine-sanitized}"
seconds="${2:-30}"
comparing_seconds="${3:-5}"
# The fuzz runs change directory: the build directory must be absolute.
mkdir -p "$build" && build="$(cd "$build" && pwd)"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
cmake -S "$engine" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRY_FUZZ=ON > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Stack traces name their functions through llvm-symbolizer (scripts/setup.sh installs it).
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)}"
ctest --test-dir "$build" --output-on-failure -L engine
for target in "$build"/fuzz/ry_fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$here/fuzz/corpus/${name#ry_fuzz_}"
  work="$build/fuzz/work-${name#ry_fuzz_}"
  rm -rf "$work" && mkdir -p "$work"
  time="$seconds"
  [ "$name" = ry_fuzz_twoways ] && time="$comparing_seconds"
  echo "== $name: seed corpus and ${time}s random run"
  (cd "$build/fuzz" && "$target" -runs=0 "$corpus")
  (cd "$build/fuzz" && "$target" -max_total_time="$time" -max_len=4096 -timeout=10 -rss_limit_mb=1024 "$work" "$corpus")
done
echo "engine sanitizer and fuzz runs passed"
