#!/usr/bin/env bash
# Front-end figures for the Sandbox scene:
#   start   time from launch to the first drawn frame offscreen (median of runs; target < 100 ms)
#   memory  peak resident memory of an offscreen sandbox run (target < 60 MB)
#   cpu     CPU of the windowed sandbox at rest under Xvfb over ~10 s (target < 3 % of a core),
#           for the renderer the game picks and, for comparison, SDL's OpenGL renderer
# usage: bench/frontend/sandbox.sh [path/to/dibo]   (default build/dibo)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dibo="${1:-$root/build/dibo}"
[[ -x "$dibo" ]] || { echo "no game binary at $dibo (build the 'dibo' target first)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
runs="${DIBO_BENCH_RUNS:-15}"
seconds="${DIBO_BENCH_SECONDS:-10}"

# --- start to first drawn frame: a run that ends after its first frame -----------------------
times=()
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s%N)
  "$dibo" --offscreen --scene Sandbox --max-steps 1 --data-dir "$data" >/dev/null
  t1=$(date +%s%N)
  times+=($(((t1 - t0) / 1000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
awk -v r="$runs" -v us="$median" 'BEGIN {printf "start to first frame (offscreen, median of %d): %.1f ms (target < 100 ms)\n", r, us / 1000}'

# --- peak memory of an offscreen sandbox run of 30 s of game time ----------------------------
rss=$(/usr/bin/time -f '%M' "$dibo" --offscreen --scene Sandbox --max-steps 1500 --data-dir "$data" 2>&1 >/dev/null | tail -1)
awk -v kb="$rss" 'BEGIN {printf "peak memory (offscreen, 1500 steps): %.1f MB (target < 60 MB)\n", kb / 1024}'

# --- CPU of the windowed sandbox at rest ----------------------------------------------------
if ! command -v xvfb-run >/dev/null; then
  echo "cpu: skipped (no xvfb-run)"
  exit 0
fi
measure_window() {
  local driver="$1"
  # Inside the X session: start the game, let it settle, sample its own CPU ticks and memory.
  SDL_RENDER_DRIVER="$driver" DIBO_BENCH_SECONDS="$seconds" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" --scene Sandbox --trace --data-dir "$1" >"$1/trace" 2>/dev/null &
    pid=$!
    sleep 2
    hz=$(getconf CLK_TCK)
    read -r -a a </proc/$pid/stat
    t0=$(date +%s%N)
    sleep "$DIBO_BENCH_SECONDS"
    read -r -a b </proc/$pid/stat
    t1=$(date +%s%N)
    hwm=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
    kill -TERM $pid; wait $pid 2>/dev/null || true
    ticks=$(( (b[13] + b[14]) - (a[13] + a[14]) ))
    renderer=$(sed -n "s/.*\"event\":\"renderer\",\"name\":\"\([^\"]*\)\".*/\1/p" "$1/trace")
    echo "$renderer $ticks $hz $(( (t1 - t0) / 1000000 )) $hwm"
  ' "$dibo" "$data"
}
for driver in "" opengl; do
  read -r renderer ticks hz ms hwm < <(measure_window "$driver")
  label="${driver:-picked by the game}"
  note=""
  [[ -z "$driver" ]] && note=" (target < 3 %)"
  awk -v l="$label" -v r="$renderer" -v t="$ticks" -v hz="$hz" -v ms="$ms" -v kb="$hwm" -v n="$note" 'BEGIN {
    printf "cpu at rest (window under Xvfb, %s -> %s): %.2f %% of a core over %.1f s, peak memory %.1f MB%s\n",
      l, r, 100 * t / hz / (ms / 1000), ms / 1000, kb / 1024, n }'
done
