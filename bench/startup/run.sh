#!/usr/bin/env bash
# Times `kalimo` from its start to its first painted screen (the help page over the home
# screen, taken as a PNG by the driver) against a minimal Qt widget program that shows and
# paints a window of the same size, in the same hyperfine run. Prints the ratios of the
# processor time (user + system, what the goal is set in) and of the wall-clock time, the
# page faults of each, and the load. With a second argument, that other `kalimo` executable
# (an earlier revision's) is timed in the same run too, so that a change is measured before
# and after at one load.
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

commands=(minimal-qt "$build/bench/startup_reference $work/reference.png"
          kalimo "$build/bin/kalimo --device $work/image --drive $work/drive.txt")
if [[ -n "${2:-}" ]]; then commands+=(kalimo-other "$(realpath "$2") --device $work/image --drive $work/drive.txt"); fi
named=()
for ((i = 0; i < ${#commands[@]}; i += 2)); do named+=(-n "${commands[i]}" "${commands[i + 1]}"); done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 3 --runs 20 --export-json "$work/times.json" "${named[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/times.json" "${commands[@]}" <<'PY'
import json, resource, shlex, subprocess, sys
runs = json.load(open(sys.argv[1]))["results"]
command_of = dict(zip(sys.argv[2::2], sys.argv[3::2]))

# Pages the kernel hands each process for the first time (minor faults): on a virtual machine
# each costs far more than the instructions around it, so they are counted beside the times.
def faults(command, times=5):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt
    for _ in range(times):
        subprocess.run(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt - before) / times

results = {x["command"]: x for x in runs}
ref = results.pop("minimal-qt")
cpu = lambda x: x["user"] + x["system"]
print(f"minimal Qt program: {cpu(ref)*1000:.1f} ms processor, {ref['mean']*1000:.1f} ms wall, "
      f"{faults(command_of['minimal-qt']):.0f} page faults")
for name, x in results.items():
    print(f"{name} to its first painted screen: {cpu(x)*1000:.1f} ms processor (ratio {cpu(x)/cpu(ref):.2f}), "
          f"{x['mean']*1000:.1f} ms wall (ratio {x['mean']/ref['mean']:.2f}), {faults(command_of[name]):.0f} page faults")
PY
