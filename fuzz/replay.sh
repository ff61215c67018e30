#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each once over every input of its corpus: an input that once crashed
# a target and was added to the corpus must never crash it again.
# Usage: fuzz/replay.sh [BUILD_FOLDER]   (default: build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}

# target:corpus (the page checks read the content reader's inputs)
targets=(
  fuzz_content_reader:content_reader
  fuzz_page_checks:content_reader
  fuzz_son:son
  fuzz_readings:readings
  fuzz_sound_player:sound_player
)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKALIMO_FUZZ=ON -DKALIMO_SANITIZE=ON >/dev/null
cmake --build "$build" --target "${targets[@]%%:*}"

for entry in "${targets[@]}"; do
  target=${entry%%:*}
  corpus=fuzz/corpus/${entry#*:}
  # -runs=0: every corpus input is run once while the target starts, then it stops.
  if ! output=$("$build/bin/$target" -runs=0 "$corpus" 2>&1); then
    printf '%s\n' "$output" >&2
    echo "fuzz replay: $target failed on $corpus" >&2
    exit 1
  fi
  echo "fuzz replay: $target, $(find "$corpus" -type f | wc -l) inputs of $corpus: no fault"
done
