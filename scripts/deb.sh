#!/usr/bin/env bash
# Builds the Debian package of the game: ${SL_DEB_BUILD_DIR:-build-deb}/supplylines_VERSION_ARCH.deb,
# configured for /usr with Debian's games layout (/usr/games/supplylines, its data in
# /usr/share/games/supplylines), then lets lintian look at it where it is installed.
# Install it with: sudo apt install ./build-deb/supplylines_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${SL_DEB_BUILD_DIR:-build-deb}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DSL_BUILD_TESTS=OFF -DSL_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 --display-info "$build"/supplylines_*.deb || true
fi
ls "$build"/supplylines_*.deb
