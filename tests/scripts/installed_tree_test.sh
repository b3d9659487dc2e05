#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and plays the headless demo
# from there, away from the source tree; a lone binary must say how to find
# its content. A cross build's binary runs under the emulator named third.
set -euo pipefail
build=$1
cmake=${2:-cmake}
read -r -a emulator <<<"${3:-}"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix/usr" >/dev/null
for f in games/quorvale share/games/quorvale/project.json share/applications/quorvale.desktop \
  share/icons/hicolor/64x64/apps/quorvale.png share/doc/quorvale/copyright \
  share/doc/quorvale/changelog.Debian.gz; do
  [[ -e "$prefix/usr/$f" ]] || { echo "not installed: $f"; exit 1; }
done

cd "$prefix"
"${emulator[@]}" "$prefix/usr/games/quorvale" --headless --frames 120 --data-dir "$prefix/data" >/dev/null 2>"$prefix/run.log" \
  || { cat "$prefix/run.log"; exit 1; }
grep -q "headless: 120 frames" "$prefix/run.log" || { cat "$prefix/run.log"; exit 1; }

mkdir -p "$prefix/lone/bin" && cp "$prefix/usr/games/quorvale" "$prefix/lone/bin/"
if "${emulator[@]}" "$prefix/lone/bin/quorvale" --headless --frames 1 2>"$prefix/lone.log"; then
  echo "a binary without content started"; exit 1
fi
grep -q -- "--content" "$prefix/lone.log" && grep -q "share/games/quorvale" "$prefix/lone.log" \
  || { cat "$prefix/lone.log"; exit 1; }
