#!/usr/bin/env bash
# Builds the game in Release mode into ./build and runs it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(
  cd "$root"
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEN_BUILD_TESTS=OFF -DZEN_BUILD_BENCH=OFF >/dev/null
  cmake --build build --target zentrova
)
# Run from the caller's folder, so that relative paths in the arguments mean what they say.
exec "$root/build/app/zentrova" "$@"
