#!/usr/bin/env bash
# Installs what is missing, builds the game and the flight lab (Release) and
# starts the game; arguments go to the game (./run.sh --plane 2).
# Without a display it says so and runs the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINDHOP_TESTS=OFF >/dev/null
cmake --build build/release --target windhop windhop-lab
exec ./build/release/apps/windhop/windhop "$@"
