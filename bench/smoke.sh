#!/usr/bin/env bash
# Runs every benchmark program of the bench preset's build once, briefly: one
# short repetition each, so a benchmark that no longer starts, crashes or
# reports an error fails here rather than when its figures are next wanted.
# bench_level is played by peer_level.sh; bench_levels, whose iterations are
# fixed, runs every scene to its first frame and one scene's memory and
# window; bench_render_peer, whose laps are fixed too, its smallest picture.
#
#   bench/smoke.sh
set -euo pipefail

bin="$(cd "$(dirname "$0")/.." && pwd)/build/bench/bin"
if ! compgen -G "$bin/bench_*" >/dev/null; then
  echo "smoke: no benchmarks in $bin; build them: cmake --preset bench && cmake --build --preset bench" >&2
  exit 1
fi

status=0
for b in "$bin"/bench_*; do
  name=$(basename "$b")
  args=(--benchmark_min_time=0.01 --benchmark_repetitions=1)
  case "$name" in
    bench_level) continue ;;
    bench_levels) args+=(--benchmark_filter='BM_LoadToInteractive|/scene:3/') ;;
    # Its laps are fixed: the smallest picture shows it still draws.
    bench_render_peer) args+=(--benchmark_filter='lights:4/w:640/') ;;
  esac
  start=$(date +%s.%N)
  rc=0
  out=$("$b" "${args[@]}" 2>&1) || rc=$?
  seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
  # A benchmark that skips with an error still exits with 0.
  if ((rc != 0)) || grep -q 'ERROR OCCURRED' <<<"$out"; then
    echo "smoke: $name failed (exit code $rc, ${seconds} s):" >&2
    grep -E 'ERROR OCCURRED|error|Error' <<<"$out" | head -20 >&2 || tail -20 <<<"$out" >&2
    status=1
  else
    echo "smoke: $name ok (${seconds} s)"
  fi
done
exit $status
