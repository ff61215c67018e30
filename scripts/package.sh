#!/usr/bin/env bash
# Builds the Debian package of Kalimo: everything, the installer's payload (the voices take
# minutes the first time; later builds reuse BUILD/voice-cache), then CPack.
# Usage: bash scripts/package.sh [BUILD]   (default build/); writes BUILD/kalimo_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bash scripts/bootstrap.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build"
cmake --build "$build" --target payload
cd "$build"
cpack -G DEB >/dev/null
ls "$PWD"/kalimo_*.deb
