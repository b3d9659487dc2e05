#!/usr/bin/env bash
# Draws the peer's render scene in our engine (bench_render_peer) and in the
# peer engine (godot3, from Debian's packages, under Xvfb) by turns, for each
# window size and light count, a few rounds, and prints each mean frame and
# the ratio. Both run on the same software rasteriser with the same threads.
#
#   bench/peer_render.sh [--rounds N] [--peer DIR] [--sizes "WxH ..."] [--lights "N ..."] [--threads N]
#                        [--ours "BIN ..."]
#
# --ours names other builds of bench_render_peer to draw by turns with the
# peer (a build from before a change beside one from after it); each is
# shown by its position in the list, ours1, ours2, ...
# DIR is the peer's render project (default ../shared/peer/godot-render beside
# the repository); it is copied to a temporary folder, since the peer writes
# beside its project. bench_render_peer comes from the bench preset's build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=3
peer="$root/../shared/peer/godot-render"
sizes="1280x720 640x360 1920x1080"
light_counts="4 8 16"
threads=8
ours_list=""
while (($#)); do
  case "$1" in
    --rounds) rounds=$2 ;;
    --peer) peer=$2 ;;
    --sizes) sizes=$2 ;;
    --lights) light_counts=$2 ;;
    --threads) threads=$2 ;;
    --ours) ours_list=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

ours_list=${ours_list:-$root/build/bench/bin/bench_render_peer}
for ours in $ours_list; do
  if [[ ! -x $ours ]]; then
    echo "$ours: build it first: cmake --preset bench && cmake --build --preset bench --target bench_render_peer" >&2
    exit 1
  fi
done
if ! command -v godot3 >/dev/null || ! command -v xvfb-run >/dev/null; then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends godot3 xvfb xauth >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$peer" "$work/peer"
export LP_NUM_THREADS=$threads

results="$work/results"
echo "render scene: rasteriser threads $threads, 600 frames measured after 60"
for ((r = 1; r <= rounds; ++r)); do
  for size in $sizes; do
    w=${size%x*} h=${size#*x}
    for n in $light_counts; do
      filter="BM_PeerRenderScene/lights:$n/w:$w/h:$h/"
      peer_out=$(/usr/bin/time -f 'cpu_s %U %S' xvfb-run -a -s "-screen 0 ${w}x${h}x24" godot3 \
        --path "$work/peer" --audio-driver Dummy --resolution "${w}x${h}" --lights="$n" --frames=660 2>&1 || true)
      peer_ms=$(awk '/mean_ms/ {for (i = 1; i < NF; ++i) if ($i == "mean_ms") print $(i + 1)}' <<<"$peer_out")
      peer_cpu=$(awk '/^cpu_s/ {printf "%.3f", ($2 + $3) * 1000 / 660}' <<<"$peer_out")
      if [[ -z $peer_ms ]]; then
        echo "round $r ${w}x${h} lights $n: the peer failed" >&2
        echo "$peer_out" | tail -5 >&2
        exit 1
      fi
      k=0
      for ours in $ours_list; do
        k=$((k + 1))
        # Wall time of the measured frames, and the CPU of the whole process
        # (every rasteriser thread, start-up and warm-up included) over its 660 frames.
        ours_out=$(/usr/bin/time -f 'cpu_s %U %S' "$ours" --benchmark_filter="$filter" \
          --benchmark_format=csv 2>&1 || true)
        ours_ms=$(awk -F, -v f="$filter" 'index($1, f) {print $3}' <<<"$ours_out")
        ours_cpu=$(awk '/^cpu_s/ {printf "%.3f", ($2 + $3) * 1000 / 660}' <<<"$ours_out")
        if [[ -z $ours_ms ]]; then
          echo "round $r ${w}x${h} lights $n: ours$k failed" >&2
          echo "$ours_out" | tail -3 >&2
          exit 1
        fi
        echo "${w}x${h} $n ours$k $ours_ms $peer_ms $ours_cpu $peer_cpu" >>"$results"
        awk -v r="$r" -v s="${w}x${h}" -v n="$n" -v who="ours$k" -v o="$ours_ms" -v p="$peer_ms" \
          -v oc="$ours_cpu" -v pc="$peer_cpu" 'BEGIN {
          printf "round %d: %-9s lights %2d %s | wall: ours %7.3f ms peer %7.3f ms %5.2fx cheaper | cpu: ours %7.3f ms peer %7.3f ms %5.2fx\n",
            r, s, n, who, o, p, p / o, oc, pc, pc / oc }'
      done
    done
  done
done
# Medians over the rounds (xvfb-run's server counts in the peer's CPU, not in ours).
echo "medians of $rounds rounds:"
awk '
  function median(list, k,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { key = $1 " " $2 " " $3; if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
    o[key] = o[key] " " $4; p[key] = p[key] " " $5; oc[key] = oc[key] " " $6; pc[key] = pc[key] " " $7 }
  END { for (i = 1; i <= keys; ++i) { k = order[i]; split(k, f, " ")
    mo = median(o[k]); mp = median(p[k]); moc = median(oc[k]); mpc = median(pc[k])
    printf "%-9s lights %2d %s | wall: ours %7.3f ms peer %7.3f ms %5.2fx cheaper | cpu: ours %7.3f ms peer %7.3f ms %5.2fx\n",
      f[1], f[2], f[3], mo, mp, mp / mo, moc, mpc, mpc / moc } }' "$results"
