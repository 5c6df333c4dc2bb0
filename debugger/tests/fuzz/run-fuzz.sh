#!/usr/bin/env bash
# Builds the program tree fuzz target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs it over its seed corpus and then for a short
# bounded time. Any crash fails the script.
# Usage: run-fuzz.sh [build directory] [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../../../scripts/run-fuzz-target.sh" "$here" "${1:-$here/../../../build/programtree-fuzz}" \
  ry_fuzz_programtree "program tree" "${2:-5}" 4096
