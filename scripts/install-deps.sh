#!/usr/bin/env bash
# Installs the Debian packages the game needs, only when some are missing; with "fuzz", also those
# of the fuzz build (scripts/fuzz.sh); with "backend", also those of the cloud profile's test server
# (scripts/backend.sh).
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libbullet-dev libepoxy-dev
  nlohmann-json3-dev libglm-dev libstb-dev libcurl4-openssl-dev libdbus-1-dev dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev python3
  fonts-dejavu-core xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0
  dpkg-dev desktop-file-utils appstream
)
# clang with libFuzzer and the sanitizer runtimes, and llvm's symbolizer for readable stacks.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi
# PostgreSQL and Node.js with npm; a Node.js that came some other way counts as present.
if [ "${1:-}" = backend ]; then
  packages+=(postgresql curl)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps.sh: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# apt's own lines show what it fetches and sets up, so a first run of a few minutes is not silent.
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
