#!/usr/bin/env bash
# Installs what is missing, builds, and starts VOREL15 on the bundled example programs.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
exec ./build/bin/VOREL15 "$@"
