#!/bin/sh
# Builds the libFuzzer targets with clang (a configuration of their own, with
# the fuzzer's coverage hooks in the engine libraries) and runs each for a few
# seconds: the save record decoder (with its round trip), the node-name tag
# readers and the scene-file reader.
# Usage: tests/fuzz/run.sh [seconds per target] (default 5).
# Each target's corpus, seeded by its *_seeds program, is kept in
# $WINDHOP_FUZZ_DIR/corpus/NAME (default build-fuzz/) between runs; a crash
# leaves its input as $WINDHOP_FUZZ_DIR/NAME-crash-… and fails the script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-5}
out=${WINDHOP_FUZZ_DIR:-$root/build-fuzz}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWINDHOP_FUZZ=ON -DWINDHOP_CLIENT=OFF -DWINDHOP_TESTS=OFF -DWINDHOP_BENCH=OFF >/dev/null
# name:longest input in bytes
targets="save_record:4096 tag_reader:512 scene_file:65536"
names=""
for t in $targets; do names="$names ${t%%:*}_fuzz ${t%%:*}_seeds"; done
# shellcheck disable=SC2086
cmake --build "$out/build" --target $names
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in $targets; do
  name=${t%%:*}
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  "$out/build/tests/fuzz/${name}_seeds" "$corpus"
  log="$out/$name.log"
  if ! "$out/build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="${t##*:}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 -close_fd_mask=3 -artifact_prefix="$out/$name-" "$corpus" \
      >"$log" 2>&1; then
    cat "$log"
    echo "fuzz target $name failed; its input is kept as $out/$name-*" >&2
    exit 1
  fi
  echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo done), corpus $(ls "$corpus" | wc -l) inputs"
done
