#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# llvm gives llvm-symbolizer (of clang's version), so sanitizer and fuzz stack
# traces name their functions.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-svg-dev qt6-translations-l10n libgl-dev clang libclang-rt-14-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not available. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  sudo="sudo"
fi
# A package manager run started elsewhere (a fresh machine often has one) holds
# the dpkg lock for a while: wait for it instead of failing. apt waits for the
# dpkg lock itself; the package lists' lock is waited for here.
apt_wait=(-o DPkg::Lock::Timeout=600)
for attempt in $(seq 120); do
  if log="$($sudo apt-get "${apt_wait[@]}" update -qq 2>&1)"; then
    break
  fi
  if ! grep -q "Could not get lock" <<< "$log" || [ "$attempt" -eq 120 ]; then
    echo "$log" >&2
    exit 1
  fi
  [ "$attempt" -eq 1 ] && echo "Waiting for another package manager run to finish..." >&2
  sleep 5
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
