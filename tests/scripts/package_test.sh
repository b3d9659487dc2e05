#!/usr/bin/env bash
# Makes the build's Debian package, unpacks it into a temporary root and
# plays the headless demo from there: the package holds what the game needs
# and says what it opens at run time. A cross build's binary runs under the
# emulator named third.
set -euo pipefail
build=$1
cpack=${2:-cpack}
read -r -a emulator <<<"${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/quorvale_*.deb)
[[ -f ${debs[0]} ]] || { echo "no package made"; cat "$work/cpack.log"; exit 1; }
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for d in libegl1 libgles2 fonts-wqy-microhei libsdl2-2.0-0 libc6; do
  [[ $depends == *"$d"* ]] || { echo "no dependency on $d: $depends"; exit 1; }
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || { echo "not in games"; exit 1; }
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/quorvale usr/share/games/quorvale/project.json \
  usr/share/icons/hicolor/64x64/apps/quorvale.png usr/share/doc/quorvale/copyright \
  usr/share/doc/quorvale/changelog.Debian.gz; do
  [[ -e "$root/$f" ]] || { echo "not in the package: $f"; exit 1; }
done
grep -qx 'X-Purism-FormFactor=Workspace;Mobile;' "$root/usr/share/applications/quorvale.desktop" \
  || { echo "the desktop entry is not marked for phones"; exit 1; }
grep -qx 'Exec=/usr/games/quorvale' "$root/usr/share/applications/quorvale.desktop" \
  || { echo "the desktop entry does not start the packaged game"; exit 1; }
gzip -t "$root/usr/share/doc/quorvale/changelog.Debian.gz"

cd "$work"
"${emulator[@]}" "$root/usr/games/quorvale" --headless --frames 120 --data-dir "$work/data" \
  >/dev/null 2>"$work/run.log" || { cat "$work/run.log"; exit 1; }
grep -q "headless: 120 frames" "$work/run.log" || { cat "$work/run.log"; exit 1; }
