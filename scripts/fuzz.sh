#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer) and runs each for SECONDS
# (default 60), seeded with the content and the test fixtures. A finding stops with a non-zero
# exit and leaves the input as build-fuzz/crash-*; new inputs collect in build-fuzz/corpus/.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: scene prefs settings script picture)
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene prefs settings script picture)
build=${SL_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSL_FUZZ=ON \
  -DSL_BUILD_TESTS=OFF -DSL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${SL_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}"
for t in "${targets[@]}"; do
  case $t in
    scene) seeds=(content tests/fixtures) ;;
    prefs) seeds=(tests/fixtures/prefs) ;;
    settings) seeds=(tests/fixtures/settings) ;;
    script) seeds=(tests/fixtures) ;;  # the recorded verbs: tests/fixtures/replay/recorded_verbs.txt
    picture) seeds=(tests/fixtures/pictures) ;;  # two small made picture files
    *) echo "unknown fuzz target '$t'" >&2; exit 2 ;;
  esac
  mkdir -p "$build/corpus/$t"
  echo "fuzzing $t for ${secs}s" >&2
  # Run in the build folder so that crash files land there; includes resolve from there too.
  if ! (cd "$build" && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
        "./fuzz/${t}_fuzz" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 "corpus/$t" "${seeds[@]/#/../}" >"fuzz-$t.log" 2>&1); then
    tail -40 "$build/fuzz-$t.log" >&2
    echo "fuzz target $t found a fault; the input is in $build (crash-*, timeout-*, oom-*)" >&2
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$build/fuzz-$t.log" >&2 || true
done
