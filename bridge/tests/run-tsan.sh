#!/usr/bin/env bash
# Builds the hand-over of program values, the control-interface library and
# the engine alone under ThreadSanitizer (no Qt) and runs the hand-over driver.
# Any report fails the script. Usage: run-tsan.sh [build directory]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/handover-tsan}"
mkdir -p "$build" && build="$(cd "$build" && pwd)"
flags="-fsanitize=thread -fno-omit-frame-pointer -g -O1"
cmake -S "$here/handover-tsan" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target tsan_handover handover_stress -j "${JOBS:-2}"
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure -R "tsan_handover|handover_stress"
echo "hand-over ThreadSanitizer run passed"
