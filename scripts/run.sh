#!/usr/bin/env bash
# Builds Kalimo and runs it on the default emulated handheld (made on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bin=build/bin
image=build/device-image

if [ ! -d "$image" ] && [ -x "$bin/kalimo-device" ]; then
  "$bin/kalimo-device" create "$image" --card "Storage Card"
fi

if [ -x "$bin/kalimo" ]; then
  exec "$bin/kalimo" --device "$image" "$@"
fi

echo "The handheld program's screens are not built yet; what exists today:"
[ -x "$bin/kalimo-device" ] && "$bin/kalimo-device" info "$image"
ls "$bin"
