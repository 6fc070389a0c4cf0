#!/usr/bin/env bash
# Builds everything with the tests into ./build-test and runs them; then every suite again under
# AddressSanitizer and UBSan in ./build-asan, and the suites whose code runs threads under
# ThreadSanitizer in ./build-tsan; then the browser build (scripts/web.sh, into ./build-web) and its
# page's tests in headless Chromium (CTest label "web"; ZENTROVA_WEB=off leaves both out). Exits
# non-zero when any run fails; prints how long each phase took.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
# Most tests wait on a window, the game they started or a server more than they compute, so twice
# as many run side by side as there are cores (on two cores a third less time, and all still pass).
jobs="$(($(nproc) * 2))"
status=0

phase() {
    local name="$1"
    shift
    local start=$SECONDS
    "$@" || status=$?
    echo "test.sh: $name took $((SECONDS - start)) s"
}

# gold, which comes with binutils, links the large test programs in about half the time of ld.
build() {
    cmake -S . -B "$1" -G Ninja -DZEN_BUILD_TESTS=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold "${@:2}" >/dev/null &&
        cmake --build "$1"
}

# The bot playing every level is the slowest case by far: it runs once, under the sanitizers.
every_level='^Levels/AutoplayLevelsTest\.'

# Sanitized builds keep assertions and optimise lightly: -Og compiles in about half the time of -O1
# under the sanitizers and the suites still run in minutes. -g1 keeps the file:line of each frame
# of a report and compiles in about two thirds of the time of full debug information.
sanitized=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-Og -g1" -DZEN_BUILD_BENCH=OFF)

web=()
[ "${ZENTROVA_WEB:-on}" = off ] || web=("-DZEN_WEB_DIR=$PWD/build-web/web")

phase "plain build" build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo "${web[@]}"
phase "plain tests" ctest --test-dir build-test --output-on-failure -j"$jobs" -E "$every_level" -LE web

phase "ASan+UBSan build" build build-asan "${sanitized[@]}" -DZEN_SANITIZE=address
phase "ASan+UBSan tests" ctest --test-dir build-asan --output-on-failure -j"$jobs"

phase "TSan build" build build-tsan "${sanitized[@]}" -DZEN_SANITIZE=thread
phase "TSan tests" ctest --test-dir build-tsan --output-on-failure -j"$jobs"

# The page's tests run one browser at a time, on their own: software WebGL takes every core.
if [ ${#web[@]} -gt 0 ]; then
    phase "web build" scripts/web.sh build
    phase "web tests" ctest --test-dir build-test --output-on-failure -L web
fi
exit "$status"
