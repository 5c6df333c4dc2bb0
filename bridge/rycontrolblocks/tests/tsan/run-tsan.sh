#!/usr/bin/env bash
# Builds the answer wait of the Ry control blocks with its test under
# ThreadSanitizer (nothing else: the wait is plain C++) and runs it. A data
# race or a failed check fails the script.
# Usage: run-tsan.sh [build directory]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../../../build/rycontrol-tsan}"
mkdir -p "$build"
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=thread -pthread -I"$here/../.." \
  "$here/../tst_answergate.cpp" -o "$build/tst_answergate"
# Stack traces name their functions through llvm-symbolizer (scripts/setup.sh installs it).
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 external_symbolizer_path=${TSAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)}"
echo "== answer wait of the Ry control blocks under ThreadSanitizer"
"$build/tst_answergate"
