#!/usr/bin/env bash
# The processor time of the README's test command on a fresh clone: a clone of REF (default
# HEAD) in a temporary folder, built as scripts/build.sh builds it with ccache disabled, then,
# with --tests, its tests run as scripts/test.sh runs them (the package test, which builds the
# payload, left out). Prints the processor and wall-clock time of each step and the load.
#
#   bash bench/build/run.sh [--tests] [REF]
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=0
if [[ "${1:-}" == --tests ]]; then
  tests=1
  shift
fi
ref="${1:-HEAD}"
commit="$(git rev-parse --short "$ref")"
work="$(mktemp -d "${TMPDIR:-/tmp}/kalimo-build-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks . "$work/kalimo"
git -C "$work/kalimo" checkout -q "$commit"

# Nothing reused: no compiler cache, no launcher from the caller's environment. Two jobs at
# most: the processor time hardly depends on it, and the machine may be shared.
export CCACHE_DISABLE=1 CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

# Runs a step under /usr/bin/time; prints "NAME: CPU min (user s + system s), wall s".
measure() {
  local name="$1"
  shift
  echo "load before $name: $(cut -d' ' -f1-3 /proc/loadavg)"
  /usr/bin/time -f '%U %S %e' -o "$work/time" "$@" >"$work/$name.log" 2>&1 || {
    tail -20 "$work/$name.log"
    echo "$name failed" >&2
    exit 1
  }
  read -r user system wall <"$work/time"
  awk -v n="$name" -v u="$user" -v s="$system" -v w="$wall" \
    'BEGIN { printf "%s: %.2f CPU-minutes (user %.0f s + system %.0f s), wall %.0f s\n", n, (u + s) / 60, u, s, w }'
}

echo "commit $commit, $(nproc) processors"
measure build bash "$work/kalimo/scripts/build.sh"
if ((tests)); then
  measure tests env QT_QPA_PLATFORM=offscreen ctest --test-dir "$work/kalimo/build" -LE package -j"$(nproc)"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
