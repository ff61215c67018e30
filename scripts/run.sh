#!/usr/bin/env bash
# Builds Kalimo and opens the home screen of Beijing on the default emulated handheld
# (build/device-image, made on first use, with a storage card). The payload (program,
# vocabulary, every destination's content and voices, Chinese font) is laid into the image where the
# installer puts it, then the program is started from the image's programs menu.
# Arguments go to the program (e.g. --zoom 2). Without a display, a screenshot of the home
# screen is written instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "run: building the payload (the voices take minutes the first time; later runs reuse them)"
cmake --build build --target payload
bin=build/bin
payload=build/payload
image=build/device-image

laid="$image.laid"  # marks the payload last laid into the image
if [ ! -d "$image" ]; then
  "$bin/kalimo-device" create "$image" --store-size 128M --card "Storage Card"
  rm -f "$laid"
fi

# Lay the payload in only when it changed since it was last laid.
if [ ! -e "$laid" ] || [ -n "$(find "$payload" -newer "$laid" -print -quit)" ]; then
  push() { "$bin/kalimo-device" push "$image" "$@" >/dev/null; }
  push "$payload/kalimo.exe" '\Windows\Start Menu\Programs'
  push "$payload/vocabulaire.inc" '\Kalimo'
  # Every destination folder of the payload, under the name of its document (Beijing.klm:
  # \Kalimo\Beijing).
  for document in "$payload"/*/*.klm; do
    folder=$(dirname "$document")
    push "$folder"/* "\\Kalimo\\$(basename "$document" .klm)"
  done
  push "$payload/mssong.ttf" '\Windows\Fonts'
  touch "$laid"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/kalimo-device" run "$image" "$@"
fi

shot="$PWD/build/home-screen.png"
echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); writing a screenshot of the home screen to $shot"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# The help page opens first unless the traveller turned it off.
if ! "$bin/kalimo-device" reg "$image" | grep -q 'afficherdemarrage = REG_DWORD 0 '; then
  echo "click 1" >>"$script"
fi
printf 'screenshot %s\nquit\n' "$shot" >>"$script"
QT_QPA_PLATFORM=offscreen "$bin/kalimo-device" run "$image" --drive "$script" "$@"
echo "run: $shot written"
