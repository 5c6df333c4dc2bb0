#!/usr/bin/env bash
# Builds the UDP datagram decoder's fuzz target with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs it over its seed corpus and then for a
# short bounded time. Any crash fails the script.
# Usage: run-fuzz.sh [build directory] [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../../../../../scripts/run-fuzz-target.sh" "$here" "${1:-$here/../../../../../build/udp-fuzz}" \
  vorel_fuzz_datagram "UDP datagrams" "${2:-15}" 65507
