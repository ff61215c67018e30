#!/usr/bin/env bash
# Times a silent install of the payload into a fresh device image against `cp -r` of the
# same files into a plain folder, in the same hyperfine run, and prints both throughputs
# and their ratio, in elapsed time and in CPU time (user + system), with the load.
# Without a built payload (build/payload) it makes one of the same make-up: the packed
# content, the built program, the Chinese font and five 2 MB stand-ins for the voices
# (VOICE_MB=N makes them N MB each, to see the throughput beyond the start-up).
# Usage: [PAYLOAD=DIR] bench/install/run.sh [BUILD-DIR]   (the build needs kalimo, kalimo-setup,
# kalimo-device and kalimo-content)
#        VOICE_MB=20 bench/install/run.sh   (a payload of about 130 MB)
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

payload="${PAYLOAD:-$build/payload}"
if [ ! -f "$payload/beijing/FRBeijing.mp3" ]; then
  payload="$work/payload"
  "$build/bin/kalimo-content" pack-folder "$here/content" "$payload" >/dev/null
  cp "$build/bin/kalimo" "$payload/kalimo.exe"
  cp /usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf "$payload/mssong.ttf"
  for code in FR US IT SP CN; do
    head -c $((${VOICE_MB:-2} * 1048576)) /dev/urandom >"$payload/beijing/${code}Beijing.mp3"
  done
fi
# The bytes the install copies (the manifest's files; the font's licence stays behind).
bytes=$(find "$payload" -type f ! -name '*LICENSE*' -printf '%s\n' | awk '{s += $1} END {print s}')

hyperfine --warmup 2 --runs 15 --export-json "$work/times.json" \
  --prepare "rm -rf $work/image $work/copy && $build/bin/kalimo-device create $work/image --store-size 256M >/dev/null" \
  -n cp "cp -r $payload $work/copy" \
  -n kalimo-setup "$build/bin/kalimo-setup --device $work/image /Silent /D $payload"

python3 - "$work/times.json" "$bytes" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
mb = int(sys.argv[2]) / 1048576
setup, cp = r["kalimo-setup"], r["cp"]
cpu = {name: x["user"] + x["system"] for name, x in r.items()}
print(f"{mb:.1f} MB: kalimo-setup /Silent {setup['mean']*1000:.0f} ms ({mb/setup['mean']:.0f} MB/s), "
      f"cp -r {cp['mean']*1000:.0f} ms ({mb/cp['mean']:.0f} MB/s), throughput ratio {cp['mean']/setup['mean']:.2f}")
print(f"CPU time: kalimo-setup {cpu['kalimo-setup']*1000:.0f} ms, cp -r {cpu['cp']*1000:.0f} ms, "
      f"ratio {cpu['cp']/cpu['kalimo-setup']:.2f}")
PY
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
