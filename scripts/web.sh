#!/usr/bin/env bash
# The game in a browser: WebAssembly and WebGL2 through Debian's emscripten.
#
#   scripts/web.sh [build]     install what is missing, build the libraries once, build ./build-web
#   scripts/web.sh libraries   only the libraries (SDL2, SDL2_mixer, Bullet) into the cache
#   scripts/web.sh serve [--host ADDRESS] [--port N]
#                              serve ./build-web on 127.0.0.1:8080 (or where asked) with the headers
#                              that let the page run threads
#
# The libraries are built from Debian's own source packages into $ZENTROVA_WEB_CACHE (default
# ${XDG_CACHE_HOME:-~/.cache}/zentrova-web), one folder per library version and build recipe, and
# reused while that folder is complete. Nothing is fetched but Debian's packages.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cache="${ZENTROVA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrova-web}"
# Bumped whenever the flags below change, so an older cache is not mistaken for this one.
readonly RECIPE=1
readonly SDL2_VERSION=2.26.5 MIXER_VERSION=2.6.2 BULLET_VERSION=3.24
prefix="$cache/r$RECIPE-sdl$SDL2_VERSION-mixer$MIXER_VERSION-bullet$BULLET_VERSION"

say() { echo "web: $*"; }
fail() { echo "web: error: $*" >&2; exit 1; }

# emcc runs on the machine's Node.js, which does not look in Debian's own module folder.
export NODE_PATH=/usr/share/nodejs
# Debian ships emscripten's system libraries prebuilt in a read-only cache; a cache of our own
# would have to build them, from the internet.
unset EM_CACHE
# Each emcc start would otherwise check the toolchain again: SDL2's configure starts it 300 times.
export EMCC_SKIP_SANITY_CHECK=1

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else
    command -v sudo >/dev/null || fail "need root or sudo to run: $*"
    sudo "$@"
  fi
}

install_packages() {
  local packages=(emscripten cmake ninja-build python3 dpkg-dev chromium nlohmann-json3-dev libglm-dev libstb-dev
    fonts-dejavu-core)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
}

# apt-get source needs deb-src lines: one file beside the machine's own sources, for the same
# archive and suites.
source_entries() {
  local list=/etc/apt/sources.list.d/zentrova-web-src.sources
  apt-get source --print-uris libsdl2 >/dev/null 2>&1 && return 0
  [ -f /etc/apt/sources.list.d/debian.sources ] ||
    fail "no deb-src entry and no /etc/apt/sources.list.d/debian.sources to copy one from"
  say "adding the Debian source entries ($list)"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list" >/dev/null
  as_root apt-get update
}

# Unpacks Debian's source package $1 of upstream version $2 into $cache/src; prints the folder.
unpacked() {
  local package="$1" version="$2" dir="$cache/src/$1-$2"
  if [ ! -d "$dir" ]; then
    mkdir -p "$cache/src/download"
    (cd "$cache/src/download" && apt-get source --download-only "$package" >&2 &&
      dpkg-source --no-check -x "$(ls "$package"_"$version"*.dsc | head -1)" "$dir.part" >&2)
    mv "$dir.part" "$dir"
  fi
  echo "$dir"
}

# Everything the game links is built with threads and exceptions, as the game is.
readonly FLAGS="-pthread -fexceptions -Os"

cmake_build() {
  local name="$1" source="$2"
  shift 2
  say "building $name"
  emcmake cmake -S "$source" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$cache/build/$name"
  cmake --install "$cache/build/$name" >/dev/null
}

libraries() {
  if [ -f "$prefix/complete" ]; then
    say "libraries: reusing $prefix"
    return 0
  fi
  source_entries
  rm -rf "$prefix" "$cache/build"
  # SDL2's configure makes about 300 checks, one after another; linking a program for each (wasm
  # and its JavaScript) took 7 minutes, compiling alone under 3, and gives the same SDL_config.h.
  # The two checks that only a link can answer are answered here: there is no separate iconv
  # library, and the C library declares pthread_setname_np but has none.
  cmake_build SDL2 "$(unpacked libsdl2 "$SDL2_VERSION")" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=0 -DHAVE_PTHREAD_SETNAME_NP=0 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
  cmake_build SDL2_mixer "$(unpacked libsdl2-mixer "$MIXER_VERSION")" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  cmake_build Bullet "$(unpacked bullet "$BULLET_VERSION")" \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  # The header-only libraries come from the machine's own packages.
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$prefix/include/"
  touch "$prefix/complete"
  rm -rf "$cache/build"
}

# The game into ./build-web, with the libraries of the cache: web/ is the page as served, node/ the
# same program for Node.js on this machine's files (node --no-experimental-fetch build-web/node/zentrova.js).
build() {
  say "building the game into $root/build-web"
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DZEN_WEB_PREFIX="$prefix" >/dev/null
  cmake --build "$root/build-web"
  say "the page is in $root/build-web/web: scripts/web.sh serve serves it"
}

case "${1:-build}" in
  build)
    install_packages
    libraries
    build
    ;;
  libraries)
    install_packages
    libraries
    ;;
  serve)
    shift
    exec python3 "$root/tools/web/serve.py" --dir "$root/build-web/web" "$@"
    ;;
  *) fail "unknown command ${1:-}; use build, libraries or serve" ;;
esac
