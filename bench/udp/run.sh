#!/usr/bin/env bash
# Datagrams per second from one UDP link block to another on 127.0.0.1 beside a
# plain QUdpSocket pair, and the highest paced rate without loss.
# usage: bench/udp/run.sh [build-dir] [datagrams [link|plain]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
cmake --build "$build" --target bench_udp udplink >/dev/null
"$build/testbin/bench_udp" "$@"
