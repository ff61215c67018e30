#!/usr/bin/env bash
# Times `kalimo` from its start to its first painted screen (the help page over the home
# screen, taken as a PNG by the driver) against a minimal Qt widget program that shows and
# paints a window of the same size, in the same hyperfine run. Prints the ratios of the
# processor time (user + system, what the goal is set in) and of the wall-clock time, and
# the load. With a second argument, that other `kalimo` executable (an earlier revision's)
# is timed in the same run too, so that a change is measured before and after at one load.
# Usage: bench/startup/run.sh [BUILD-DIR] [OTHER-KALIMO]   (the build needs the targets
# kalimo, kalimo-device, startup_reference and payload)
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

other=()
if [[ -n "${2:-}" ]]; then other=(-n kalimo-other "$(realpath "$2") --device $work/image --drive $work/drive.txt"); fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 3 --runs 20 --export-json "$work/times.json" \
  -n minimal-qt "$build/bench/startup_reference $work/reference.png" \
  -n kalimo "$build/bin/kalimo --device $work/image --drive $work/drive.txt" "${other[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/times.json" <<'PY'
import json, sys
results = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ref = results.pop("minimal-qt")
cpu = lambda x: x["user"] + x["system"]
print(f"minimal Qt program: {cpu(ref)*1000:.1f} ms processor, {ref['mean']*1000:.1f} ms wall")
for name, x in results.items():
    print(f"{name} to its first painted screen: {cpu(x)*1000:.1f} ms processor (ratio {cpu(x)/cpu(ref):.2f}), "
          f"{x['mean']*1000:.1f} ms wall (ratio {x['mean']/ref['mean']:.2f})")
PY
