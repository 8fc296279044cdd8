#!/usr/bin/env bash
# Builds everything (warnings as errors) and runs the whole test suite.
# Usage: bash scripts/test.sh [extra cmake args...]   e.g. -DSL_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${SL_BUILD_DIR:-build}
# Installed as Debian installs games (the game in games/, its data in share/games/): the suite's
# Install tests install it so into a temporary prefix and start it from there.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSL_WERROR=ON \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games "$@"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
cd - >/dev/null
# In CI the fuzz targets run briefly too (30 s each); by hand: bash scripts/fuzz.sh 600
if [ "${CI:-}" = true ]; then
  bash scripts/fuzz.sh "${SL_FUZZ_SECONDS:-30}"
fi
