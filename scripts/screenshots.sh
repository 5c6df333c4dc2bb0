#!/usr/bin/env bash
# Pictures of the program at work for the documentation: starts the real
# VOREL15 under the offscreen platform on the example "testrig", has the
# stand-in user of the example tests run it, open its program in the source
# editor and in the debugger, and saves pictures grabbed from the windows
# themselves into docs/:
#   main-window.png, instrument-panel.png, source-editor.png, debugger.png
# Usage: scripts/screenshots.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
cmake -S . -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target VOREL15 RY_STD RY_STDnc RY_DBG rysrceditor panelboard panelbutton panelslider \
  panelcombo panellcdint panelprogress panelconsole rycontrolinterface rypanelslider rypanelcombo rypanellcdint \
  rypanelprogress rypanelconsole ry_controlinterface ry_panelslider ry_panelcombo ry_panellcdint ry_panelprogress \
  ry_panelconsole fixexampleuser > /dev/null
bin=$root/$build/bin

app=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
  rm -rf "$app"
}
trap cleanup EXIT

mkdir -p "$app/plugins" "$app/ryext" "$app/settings" "$app/copies" "$app/programs"
cp "$bin/VOREL15" "$bin/RY_STD.so" "$bin/RY_STDnc.so" "$bin/RY_DBG.so" "$app/"
cp "$bin"/plugins/*.so "$app/plugins/"
cp "$bin"/ryext/*.so "$app/ryext/"
cp "$root/$build/testbin/fixtures/fixexampleuser.so" "$app/plugins/"
cp -r "$root/examples/testrig" "$root/examples/testrig.0.ry" "$app/programs/"
cat > "$app/coresettings.pst" << EOF
[General]
SettingsDefined=true
programsDir=$app/programs
pluginSettingsDir=$app/settings
pluginsCopiesDir=$app/copies
lastSceneLoaded=testrig
EOF

# The user starts the scheme with the panel's button, picks a factor and moves
# the slider; then stops it, opens the program in the editor and the debugger,
# sets a breakpoint where the debugger's cursor stands and starts the scheme
# again, so that the debugger shows the program paused there.
shots=$app/shots
cat > "$app/commands.txt" << EOF
click|Кнопка.0
choose|Список.0|1
set|Движок.0|value|65
click|zoomToWin
pause|5
grab|$shots/main-window.png|Scheme
grab|$shots/instrument-panel.png|testrig|520x265
click|Кнопка.0
menu|32570|32570
pick|Редактировать
pause|5
grab|$shots/source-editor.png|Ry Source
menu|32570|32570
pick|Отлаживать
trigger|action_set_breakpoint
click|Кнопка.0
pause|10
grab|$shots/debugger.png|QEL_Window
EOF

# A desktop-sized screen: windows are kept whole on the screen they open on.
cat > "$app/screen.json" << EOF
{ "screens": [ { "name": "desk", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpiX": 96, "logicalDpiY": 96 } ] }
EOF
(cd "$app" && exec env -u VOREL11CORESETTINGSPATH QT_QPA_PLATFORM="offscreen:configfile=$app/screen.json" \
  VOREL15_HEADLESS_MESSAGES=1 \
  ./VOREL15 > "$app/log.txt" 2>&1) &
pid=$!
for _ in $(seq 300); do
  [ -f "$shots/debugger.png" ] && break
  kill -0 "$pid" 2> /dev/null || { cat "$app/log.txt" >&2; echo "VOREL15 ended early" >&2; exit 1; }
  sleep 0.1
done
[ -f "$shots/debugger.png" ] || { cat "$app/log.txt" >&2; echo "no pictures after 30 s" >&2; exit 1; }
sleep 0.5
mkdir -p "$root/docs"
for f in main-window instrument-panel source-editor debugger; do
  cp "$shots/$f.png" "$root/docs/$f.png"
  echo "docs/$f.png"
done
