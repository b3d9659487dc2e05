#!/usr/bin/env bash
# Plays every `quorvale` command README.md shows, each with a time limit, and
# checks that it ends with what the README says it prints. A command the
# README gains without a check here fails the test until one is added.
#   readme_commands_test.sh QUORVALE
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="$1"
readme="$root/README.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
export SDL_VIDEODRIVER=offscreen

# The README's indented command lines, continuations joined, comments cut.
commands() {
  awk '
    /^    +quorvale / || joining {
      line = $0
      sub(/^ +/, "", line)
      sub(/ +#.*$/, "", line)
      joining = sub(/ *\\$/, "", line)
      text = text (text == "" ? "" : " ") line
      if (!joining) { print text; text = "" }
    }' "$readme"
}

# The indented block that follows the first line matching $1.
block_after() {
  awk -v mark="$1" '
    !found && index($0, mark) { found = 1; next }
    found && /^    / { sub(/^    /, ""); print; started = 1; next }
    found && started { exit }' "$readme"
}

status=0
fail() {
  echo "README: $cmd"
  echo "  $1"
  sed 's/^/  stderr: /' "$work/err" | tail -8
  status=1
}
has() { grep -qF -- "$2" "$work/$1"; }

block_after '`key.txt` walks up' >"$work/key.txt"
count=0
while IFS= read -r cmd; do
  count=$((count + 1))
  rm -rf "$work/q" "$work/out.png" "$work/home"
  # The player's own save and preferences stay out of it.
  export XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data XDG_STATE_HOME=$work/home/state
  line=${cmd//\/tmp\/q/$work/q}
  line=${line//out.png/$work/out.png}
  line=${line//key.txt/$work/key.txt}
  read -ra words <<<"$line"
  words[0]=$game
  limit=(timeout -k 5 180)
  windowed=1
  [[ " $line " == *" --headless "* ]] && windowed=0
  # A window runs until it is closed: end it as a player would, after a while.
  ((windowed)) && limit=(timeout -s TERM -k 5 8)
  "${limit[@]}" "${words[@]}" >"$work/out" 2>"$work/err"
  code=$?
  if ((windowed)); then
    ((code == 124)) || fail "the window closed by itself (exit code $code)"
  elif ((code != 0)); then
    fail "exit code $code (124: it did not end in time)"
    continue
  fi
  case "$cmd" in
    "quorvale --scene 主线1 --data-dir /tmp/q")
      has err 'frames in "主线1"' || fail "no windowed run in 主线1"
      [[ -f $work/q/preferences.json ]] || fail "nothing written into the --data-dir folder"
      ;;
    "quorvale --headless --frames 600 --trace -")
      has err "headless: 600 frames" || fail "not 600 frames"
      [[ -s $work/out ]] && ! grep -qv '^{"event":"' "$work/out" || fail "stdout is not trace events"
      ;;
    *"--input content/demo/first_road.txt"*"--watch 角色 --screenshot out.png")
      grep '"event":"state","frame":2200,' "$work/out" | grep -qF '"path":"角色","found":true' ||
        fail "no state of 角色 at the end"
      [[ -s $work/out.png ]] || fail "no picture written"
      ;;
    "quorvale --headless --frames 3600 --stats")
      for want in "stats: frames 3600" "stats: frame_ms mean" "stats: load_ms read" "stats: peak_rss_mb"; do
        has err "$want" || fail "no \"$want\""
      done
      ;;
    "quorvale --content tests/fixtures/hostiles --scene 怪 "*)
      has out '"event":"death"' || fail "the hostile's room ends in no death"
      ;;
    "quorvale --content tests/fixtures/story --scene 剧情 "*"--watch 门后")
      grep '"event":"state","frame":1000,' "$work/out" | grep -qF '"path":"门后","found":true' ||
        fail "no state of 门后 at the end"
      ;;
    *"--input key.txt"*)
      # Each line the README shows, its "..." standing for any text.
      while IFS= read -r shown; do
        pattern=$(sed -e 's/[][\.*^$/]/\\&/g' -e 's/,\\\.\\\.\\\.,/,.*,/g' <<<"$shown")
        grep -q -- "^$pattern\$" "$work/out" || fail "no trace line like $shown"
      done < <(block_after 'The trace then holds')
      ;;
    *)
      fail "a README command this test does not check yet: add its check"
      ;;
  esac
done < <(commands)

if ((count < 7)); then
  echo "README: found only $count quorvale commands; has the README's layout changed?"
  status=1
fi
exit $status
