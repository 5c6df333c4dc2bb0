#!/usr/bin/env bash
# Long fuzz runs outside CI: builds every fuzz target with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, runs all of them at once
# (niced) for SECONDS each, and prints per target the runs made and any crash.
#
# Usage: scripts/fuzz-long.sh SECONDS [build directory]
#   (build directory default: build/fuzz-long of the repository)
#
# Which targets run:
#   - the engine's: engine/ built alone with -DRY_FUZZ=ON (engine/tests/fuzz);
#   - every other directory named tests/fuzz whose CMakeLists.txt is a
#     project of its own (it calls project()), built alone; a new fuzz
#     directory written that way (as host/tests/fuzz is) is picked up with no
#     change here.
#   Every executable built there whose name contains "fuzz_" is a target. Its
#   seeds are the fuzz directory's corpus/<name after "fuzz_"> when that exists,
#   else corpus/. New inputs go to the build directory, never to the corpus.
#   A crash leaves its input as crash-*, leak-*, timeout-* or oom-* in the
#   target's result directory; add it to the corpus once fixed.
# Exit status: 0 when no target crashed.
set -euo pipefail
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [build directory]" >&2
  exit 2
fi
seconds="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build/fuzz-long}"
mkdir -p "$build" && build="$(cd "$build" && pwd)"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
common_flags="-fno-omit-frame-pointer -g -O1"

configure_and_build() {  # source dir, build dir, extra cmake arguments...
  local source="$1" dir="$2"
  shift 2
  cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug "$@" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; return 1; }
  cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-4}" >"$dir.build.log" 2>&1 || { tail -40 "$dir.build.log" >&2; return 1; }
}

# "executable|fuzz directory|leak check" per target.
targets=()
add_targets() {  # build dir, fuzz directory, leak check (0/1)
  local exe
  while IFS= read -r exe; do
    targets+=("$exe|$2|$3")
  done < <(find "$1" -type f -perm -u+x -name '*fuzz_*' ! -name '*.so' | sort)
}

echo "== building the engine's fuzz targets"
configure_and_build "$root/engine" "$build/engine" -DRY_FUZZ=ON -DCMAKE_CXX_FLAGS="$sanitizers $common_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
add_targets "$build/engine/fuzz" "$root/engine/tests/fuzz" 1

while IFS= read -r dir; do
  [ "$dir" = "$root/engine/tests/fuzz" ] && continue
  grep -qi '^[[:space:]]*project[[:space:]]*(' "$dir/CMakeLists.txt" || continue
  name="$(echo "${dir#"$root"/}" | tr '/' '-')"
  echo "== building ${dir#"$root"/}"
  configure_and_build "$dir" "$build/$name" -DCMAKE_CXX_FLAGS="$common_flags"
  # these link Qt, which keeps memory until exit: no leak check
  add_targets "$build/$name" "$dir" 0
done < <(find "$root" -path "$root/build*" -prune -o -type d -path '*/tests/fuzz' -print | sort)

if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets found" >&2
  exit 1
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for entry in "${targets[@]}"; do
  IFS='|' read -r exe dir leaks <<<"$entry"
  name="$(basename "$exe")"
  seeds="$dir/corpus/${name#*fuzz_}"
  [ -d "$seeds" ] || seeds="$dir/corpus"
  results="$build/results/$name"
  rm -rf "$results" && mkdir -p "$results/inputs"
  echo "== $name: ${seconds}s from $seeds"
  (
    cd "$results"
    ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=1" nice -n 10 "$exe" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$results/" "$results/inputs" "$seeds" \
      >"$results/log.txt" 2>&1
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

status=0
printf '\n%-28s %14s  %s\n' target runs result
for entry in "${targets[@]}"; do
  IFS='|' read -r exe _ _ <<<"$entry"
  name="$(basename "$exe")"
  results="$build/results/$name"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$results/log.txt" | grep -o '[0-9]*$' | tail -1 || true)"
  [ -n "$runs" ] || runs="$(grep -o '^#[0-9]*' "$results/log.txt" | tail -1 | tr -d '#' || true)"
  crashes="$(find "$results" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)"
  if [ -n "$crashes" ]; then
    status=1
    printf '%-28s %14s  CRASH\n' "$name" "${runs:-?}"
    echo "$crashes" | sed 's/^/    /'
    grep -m1 -E 'ERROR: |runtime error: |deadly signal' "$results/log.txt" | sed 's/^/    /' || true
  else
    printf '%-28s %14s  no crash\n' "$name" "${runs:-?}"
  fi
done
exit $status
