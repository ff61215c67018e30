#!/usr/bin/env bash
# Builds Kalimo and opens the home screen of Beijing on the default emulated handheld
# (build/device-image, made on first use, with a storage card). The installer puts the
# payload (program, vocabulary, Beijing's content and voices, Chinese font) on it with a
# silent install; any further destination of content/ is laid in beside Beijing. Then the
# program is started from the image's programs menu.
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

laid="$image.laid"  # marks the payload last installed into the image
if [ ! -d "$image" ]; then
  "$bin/kalimo-device" create "$image" --store-size 128M --card "Storage Card"
  rm -f "$laid"
fi

# Install only when the payload changed since it was last installed.
if [ ! -e "$laid" ] || [ -n "$(find "$payload" -newer "$laid" -print -quit)" ]; then
  echo "run: installing Kalimo on $image"
  "$bin/kalimo-setup" --device "$image" /Silent /D "$payload"
  # The installer's manifest names Beijing's files; other destination folders of the
  # payload go in by hand, under the name of their document (Lyon.klm: \Kalimo\Lyon).
  for document in "$payload"/*/*.klm; do
    name=$(basename "$document" .klm)
    [ "$name" = Beijing ] && continue
    "$bin/kalimo-device" push "$image" "$(dirname "$document")"/* "\\Kalimo\\$name" >/dev/null
  done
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
