#!/usr/bin/env bash
# Builds everything with the tests into ./build-test and runs them, then runs the engine suite
# again under AddressSanitizer and UBSan (routines that stop themselves must be memory-safe).
# Exits non-zero when either run fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEN_BUILD_TESTS=ON >/dev/null
cmake --build build-test
status=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" || status=$?

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEN_SANITIZE=ON -DZEN_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan --target engine_tests
UBSAN_OPTIONS=halt_on_error=1 build-asan/tests/engine_tests --gtest_brief=1 || status=$?
exit "$status"
