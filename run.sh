#!/usr/bin/env bash
# Installs what is missing, builds, and starts VOREL15 on the bundled example programs.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
# The core settings of this checkout live in build/run; a first start points
# the programs directory at examples/.
export VOREL11CORESETTINGSPATH="$PWD/build/run"
mkdir -p "$VOREL11CORESETTINGSPATH"
if [ ! -f "$VOREL11CORESETTINGSPATH/coresettings.pst" ]; then
  printf '[General]\nSettingsDefined=true\nprogramsDir=%s\nlastSceneLoaded=demo\n' "$PWD/examples" > "$VOREL11CORESETTINGSPATH/coresettings.pst"
fi
exec ./build/bin/VOREL15 "$@"
