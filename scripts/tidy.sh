#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy's checks over every translation unit of the project (the
# fuzz targets and the test and benchmark programs included; no third-party or generated
# code) and fails on any finding. Usage: scripts/tidy.sh [REGEX] (only the files it matches).
# It needs a build folder of its own, build-tidy/, configured and with only the artwork built:
# configured with clang, which lists the fuzz targets, without precompiled headers, which
# clang-tidy cannot read, and without unity builds, which would hide each source file inside
# a batch.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

CC=clang CXX=clang++ cmake -S . -B build-tidy -G Ninja -DKALIMO_FUZZ=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DCMAKE_UNITY_BUILD=OFF >/dev/null
# The artwork's generated sources are the one thing the checked files include that is made
# while building: the drawing tool and its libraries are built for them.
cmake --build build-tidy --target kalimo_art >/dev/null
# run-clang-tidy names every file it starts and clang-tidy counts what it hid: only the
# findings are worth reading.
files=${1:-^$root/(device|platform|installer|tools|tests|bench|fuzz)/}
run-clang-tidy -p build-tidy -j "$(nproc)" -quiet "$files" 2>&1 | sed -u 's/\x1b\[[0-9;]*m//g' |
  { grep --line-buffered -vE '^(clang-tidy-[0-9]+ |[0-9]+ warnings? generated\.$)' || true; }
