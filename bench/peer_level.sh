#!/usr/bin/env bash
# Plays the peer level in our engine (bench_level) and in the peer engine
# (godot3-server, from Debian's packages) one after the other, a few rounds,
# and prints each figure and the ratio of the mean frame costs.
#
#   bench/peer_level.sh [--rounds N] [--peer DIR] [--boxes N] [--items N] [--eyes N] [--agents N] [--frames N]
#                       [--ours "BIN ..."]
#
# DIR is the peer's project folder, outside this repository; without --peer
# it is ../shared/peer/godot beside the repository's folder. It is copied to
# a temporary folder, since the peer writes beside its project. bench_level
# comes from the bench preset's build; --ours names other builds of it to
# play by turns with the peer in each round (before and after a change),
# each shown by its position in the list, ours1, ours2, ... A run that fails prints its own
# error output and stops the script with exit code 1.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=3
peer="$root/../shared/peer/godot"
boxes=2000 items=200 eyes=50 agents=32 frames=3600
ours_list=""
while (($#)); do
  case "$1" in
    --rounds) rounds=$2 ;;
    --peer) peer=$2 ;;
    --boxes) boxes=$2 ;;
    --items) items=$2 ;;
    --eyes) eyes=$2 ;;
    --agents) agents=$2 ;;
    --frames) frames=$2 ;;
    --ours) ours_list=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

if [[ ! -f $peer/project.godot ]]; then
  echo "no peer project at $peer (give its folder with --peer DIR)" >&2
  exit 1
fi
ours_list=${ours_list:-$root/build/bench/bin/bench_level}
for ours in $ours_list; do
  if [[ ! -x $ours ]]; then
    echo "$ours: build it first: cmake --preset bench && cmake --build --preset bench --target bench_level" >&2
    exit 1
  fi
done
if ! command -v godot3-server >/dev/null; then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends godot3-server >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$peer" "$work/peer"
args=(--boxes "$boxes" --items "$items" --eyes "$eyes" --agents "$agents" --frames "$frames")

echo "level: boxes $boxes items $items eyes $eyes agents $agents frames $frames"
for ((r = 1; r <= rounds; ++r)); do
  peer_out=$(/usr/bin/time -f 'peer_rss_kb %M' godot3-server --path "$work/peer" --fixed-fps 60 \
    --frames="$frames" --boxes="$boxes" --items="$items" --eyes="$eyes" --agents="$agents" 2>&1 || true)
  peer_us=$(awk '/us_per_frame/ {for (i = 1; i < NF; ++i) if ($i == "us_per_frame") print $(i + 1)}' <<<"$peer_out")
  peer_rss=$(awk '/peer_rss_kb/ {printf "%.1f", $2 / 1024}' <<<"$peer_out")
  if [[ -z $peer_us ]]; then
    echo "round $r: the peer's run failed" >&2
    echo "godot3-server:" >&2
    tail -20 <<<"$peer_out" >&2
    exit 1
  fi
  k=0
  for ours in $ours_list; do
    k=$((k + 1))
    ours_out=$("$ours" "${args[@]}" 2>&1) || true
    stats=$(grep '^stats:' <<<"$ours_out" || true)
    ours_mean=$(awk '/frame_ms/ {print $4}' <<<"$stats")
    ours_p50=$(awk '/frame_ms/ {print $6}' <<<"$stats")
    ours_p99=$(awk '/frame_ms/ {print $10}' <<<"$stats")
    bake=$(awk '/load_ms/ {print $8}' <<<"$stats")
    rss=$(awk '/peak_rss_mb/ {print $3}' <<<"$stats")
    if [[ -z $ours_mean ]]; then
      echo "round $r: ours$k failed" >&2
      echo "$ours ${args[*]}:" >&2
      tail -20 <<<"$ours_out" >&2
      exit 1
    fi
    awk -v r="$r" -v who="ours$k" -v m="$ours_mean" -v p50="$ours_p50" -v p99="$ours_p99" -v b="$bake" \
      -v rss="$rss" -v pu="$peer_us" -v prss="$peer_rss" 'BEGIN {
        printf "round %d: %s mean %.3f ms p50 %.3f p99 %.3f (bake %.0f ms, peak %s MB) | peer %.3f ms (peak %s MB) | %.2fx cheaper\n",
          r, who, m, p50, p99, b, rss, pu / 1000, prss, (pu / 1000) / m }'
  done
done
