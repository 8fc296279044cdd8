#!/usr/bin/env bash
# Installs what the build, the tests and the game need; does nothing when all are there:
# Debian's packages (the validators of the desktop entry, the AppStream metadata, the manual
# page and the Debian package among them), for the web build also the libraries' source packages' entry (deb-src) and
# tests/web's node modules (playwright-core, npm ci from its package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(build-essential cmake pkg-config libbox2d-dev nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev
          libopenal-dev libstb-dev libqoi-dev fonts-dejavu-core python3 googletest libgtest-dev libbenchmark-dev xvfb xauth
          clang libclang-rt-14-dev
          desktop-file-utils appstream man-db lintian dpkg-dev
          emscripten ninja-build chromium brotli python3-fonttools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm: the machine's own when it has them (they may not be Debian's), else Debian's.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The web build compiles SDL2, SDL2_ttf, FreeType and Box2D from Debian's source packages
# (scripts/web.sh runs apt-get source): apt needs a deb-src entry for the Debian archive.
updated=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  echo "added the deb-src entry for the web build's library sources" >&2
  $sudo apt-get update
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  [ "$updated" = 1 ] || $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
