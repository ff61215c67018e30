#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs every test there (offscreen). The first undefined behaviour ends its program; the leak
# check skips only the third-party libraries named in tests/sanitizers/lsan.supp. The package
# test is left out: it checks the Debian package of the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake -S . -B build-asan -G Ninja -DKALIMO_SANITIZE=ON "$@" >/dev/null
cmake --build build-asan
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE package
