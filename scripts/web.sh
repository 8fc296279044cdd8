#!/usr/bin/env bash
# Builds the web version (WebAssembly, Debian's emscripten) and serves it on 127.0.0.1.
# Usage: bash scripts/web.sh [--build-only] [--port N]
#   The build goes to ${SL_WEB_BUILD_DIR:-build-web}; nothing is kept anywhere else. The page is
#   <build>/cmake/supplylines.html; the node runner <build>/cmake/supplylines_node.js.
#   Needs what scripts/install-deps.sh installs (emscripten, the deb-src entry for the
#   libraries' sources); the sources are fetched into the build folder once.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=${SL_WEB_PORT:-8080}
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: bash scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
command -v emcc >/dev/null || { echo "web.sh: emcc is missing: run bash scripts/install-deps.sh" >&2; exit 1; }
# Debian's emscripten runs its tools with the node on PATH, which may not be Debian's own.
export NODE_PATH=/usr/share/nodejs
build=$(mkdir -p "${SL_WEB_BUILD_DIR:-build-web}" && cd "${SL_WEB_BUILD_DIR:-build-web}" && pwd)

# The libraries' sources, from Debian's source packages (about 2 s, once per build folder).
src="$build/deb-src"
if [ ! -f "$src/.complete" ]; then
  rm -rf "$src" && mkdir -p "$src"
  if ! (cd "$src" && apt-get source -qq libsdl2 box2d freetype libsdl2-ttf >/dev/null 2>"$src/apt.log"); then
    cat "$src/apt.log" >&2
    echo "web.sh: apt-get source failed (no deb-src entry? run bash scripts/install-deps.sh)" >&2
    exit 1
  fi
  touch "$src/.complete"
fi

emcmake cmake -S . -B "$build/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSL_WERROR=ON \
  -DSL_WEB_SOURCES="$src" -DSL_BUILD_TESTS=OFF -DSL_BUILD_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node >/dev/null
cmake --build "$build/cmake" -j"${SL_WEB_JOBS:-$(nproc)}"

[ "$serve" = 1 ] || exit 0
# The build compressed the page's files (gzip, and brotli where it is installed); they are served
# as the browser accepts them (scripts/web_serve.py).
for f in supplylines.wasm supplylines.data supplylines.js supplylines.html; do
  printf '%-18s %8d bytes, gzip %8d' "$f" "$(stat -c %s "$build/cmake/$f")" "$(stat -c %s "$build/cmake/$f.gz")"
  [ -f "$build/cmake/$f.br" ] && printf ', brotli %8d' "$(stat -c %s "$build/cmake/$f.br")"
  echo
done
echo "Supply Lines for the web: http://127.0.0.1:$port/supplylines.html  (Ctrl-C stops serving)"
exec python3 scripts/web_serve.py "$build/cmake" "$port"
