#!/usr/bin/env bash
# Builds everything with the tests into ./build-test and runs them; exits with ctest's status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEN_BUILD_TESTS=ON >/dev/null
cmake --build build-test
exec ctest --test-dir build-test --output-on-failure -j"$(nproc)"
