#!/bin/sh
# Builds the save record decoder's fuzz target with clang and runs it for a
# few seconds. Usage: tests/fuzz/run.sh [seconds] (default 5).
# The corpus (seeded with valid tables by save_record_seeds.cpp) is kept in
# $WINDHOP_FUZZ_DIR (default build-fuzz/) between runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-5}
out=${WINDHOP_FUZZ_DIR:-$root/build-fuzz}
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/save_record_fuzz.cpp" "$root/game/save/SaveRecordCodec.cpp" -o "$out/save_record_fuzz"
clang++ -std=c++20 -O1 -I"$root" "$here/save_record_seeds.cpp" "$root/game/save/SaveRecordCodec.cpp" \
  -o "$out/save_record_seeds"
"$out/save_record_seeds" "$out/corpus"
"$out/save_record_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
  -artifact_prefix="$out/" "$out/corpus"
