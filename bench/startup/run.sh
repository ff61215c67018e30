#!/usr/bin/env bash
# Times `kalimo` from its start to its first painted screen (the help page over the home
# screen, taken as a PNG by the driver) against a minimal Qt widget program that shows and
# paints a window of the same size, in the same hyperfine run. Prints the ratio.
# Usage: bench/startup/run.sh [BUILD-DIR]   (the build needs the targets kalimo,
# kalimo-device, startup_reference and payload)
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

dev="$build/bin/kalimo-device"
payload="$build/payload"
"$dev" create "$work/image" >/dev/null
"$dev" push "$work/image" "$payload/vocabulaire.inc" '\Kalimo' >/dev/null
"$dev" push "$work/image" "$payload"/beijing/*.klm "$payload"/beijing/*.inc '\Kalimo\Beijing' >/dev/null
"$dev" push "$work/image" "$payload/mssong.ttf" '\Windows\Fonts' >/dev/null
printf 'screenshot %s\nquit\n' "$work/kalimo.png" >"$work/drive.txt"

hyperfine --warmup 3 --runs 20 --export-json "$work/times.json" \
  -n minimal-qt "$build/bench/startup_reference $work/reference.png" \
  -n kalimo "$build/bin/kalimo --device $work/image --drive $work/drive.txt"

python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"kalimo to its first painted screen: {r['kalimo']*1000:.1f} ms, "
      f"minimal Qt program: {r['minimal-qt']*1000:.1f} ms, ratio {r['kalimo']/r['minimal-qt']:.2f}")
PY
