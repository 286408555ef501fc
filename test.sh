#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test with ctest.
# Pass ctest arguments to narrow it down, e.g. ./test.sh -L flight; a selection
# that matches no test fails (ctest --print-labels in build/test lists the labels).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINDHOP_SANITIZE=ON -DWINDHOP_WERROR=ON \
      -DWINDHOP_BENCH=OFF >/dev/null
cmake --build build/test
# The fuzz targets (save decoder, tag readers, scene-file reader), a few
# seconds each (corpora kept in build/fuzz).
WINDHOP_FUZZ_DIR=build/fuzz tests/fuzz/run.sh 5
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd build/test
ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
