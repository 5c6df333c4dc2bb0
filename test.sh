#!/usr/bin/env bash
# Installs what is missing, builds build/ and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The engine alone under the sanitizers, with its fuzz targets.
./engine/tests/run-sanitized.sh build/engine-sanitized 25
# The scheme and view file readers under the sanitizers with their fuzz target.
./host/tests/fuzz/run-fuzz.sh build/host-fuzz 20
# The debugger's program tree over program files and sources.
./debugger/tests/fuzz/run-fuzz.sh build/programtree-fuzz 5
./blocks/utility/udplink/tests/fuzz/run-fuzz.sh build/udp-fuzz 15
# The hand-over of program values under ThreadSanitizer.
./bridge/tests/run-tsan.sh build/handover-tsan
./bridge/rycontrolblocks/tests/tsan/run-tsan.sh build/rycontrol-tsan
