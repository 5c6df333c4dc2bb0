#!/usr/bin/env bash
# Builds one libFuzzer target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer from its own CMake directory, runs it over the seed
# corpus there and then for a short bounded time. Any crash fails the script.
# Usage: run-fuzz-target.sh <source directory> <build directory> <target> <name> <seconds> <max input length>
set -euo pipefail
source_dir="$1"
build="$2"
target_name="$3"
name="$4"
seconds="$5"
max_len="$6"
mkdir -p "$(dirname "$build")"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -g -O1" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build"
# Qt itself is not instrumented; what it keeps until exit is no leak of the code under test.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Stack traces name their functions through llvm-symbolizer (scripts/setup.sh installs it).
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)}"
target="$build/$target_name"
work="$build/work"
rm -rf "$work" && mkdir -p "$work"
echo "== $name: seed corpus and ${seconds}s random run"
"$target" -runs=0 "$source_dir/corpus"
"$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 "$work" "$source_dir/corpus"
echo "$name fuzz run passed"
