#!/usr/bin/env bash
# The include checker on a small tree: allowed edges and the documented
# exceptions pass; each refused edge is named with its file and line, and a
# header that reaches a library with the chain that gets there. A module's
# detail/ headers are its own and app's; a header outside detail/ reaches
# no library.
set -uo pipefail
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$(dirname "$tree/$1")" && printf '%s\n' "${@:2}" >"$tree/$1"; }
put flow/a.cpp '#include "flow/a.h"' '#include "items/b.h"' '#include "player/c.h"' '#include "common/d.h"'
put player/global_references.cpp '#include "items/interaction_ray.h"'
put platform/render/r.cpp '#include "platform/ui/u.h"' '#include <SDL2/SDL.h>'
put platform/navigation/n.cpp '#include "platform/physics/p.h"'
put platform/audio/detail/backend.h '#include <AL/al.h>'
put platform/audio/detail/clip.h '#include <string>' '#include "platform/audio/detail/backend.h"'
put platform/audio/source.h '#include "platform/core/ref.h"'
put platform/audio/source.cpp '#include "platform/audio/detail/clip.h"' '#include <AL/alc.h>'
put hostiles/s.cpp '#include "platform/audio/source.h"'
put app/wiring.cpp '#include "platform/audio/detail/clip.h"'
if ! out=$("$checker" "$tree" 2>&1); then
  echo "allowed edges were refused:"; echo "$out"; exit 1
fi

put items/e.cpp '#include <vector>' '' '#include "flow/save_loading_manager.h"'
put player/touch_look.h '#include "items/interaction_ray.h"'
put common/f.h '#include "player/g.h"'
put story/h.cpp '#include "minigame/i.h"'
put settings/j.cpp '#include <SDL2/SDL.h>'
put platform/core/k.h '#include "platform/render/l.h"'
put platform/ui/m.h '#include "common/names.h"'
put items/n.cpp '#include "platform/audio/detail/clip.h"'
put common/o.h '#include "platform/audio/detail/source.h"'
put platform/physics/detail/world.h '#include "platform/core/ref.h"'
put platform/navigation/p.cpp '#include "platform/physics/detail/world.h"'
put platform/audio/q.h '#include "platform/audio/detail/clip.h"'
put platform/input/r.h '#include <SDL.h>'
out=$("$checker" "$tree" 2>&1) && { echo "refused edges passed"; exit 1; }
status=0
for want in "items/e.cpp:3: include of flow/save_loading_manager.h" \
            "player/touch_look.h:1: include of items/interaction_ray.h" \
            "common/f.h:1: include of player/g.h" \
            "story/h.cpp:1: include of minigame/i.h" \
            "settings/j.cpp:1: include of <SDL2/SDL.h>" \
            "platform/core/k.h:1: include of platform/render/l.h" \
            "platform/ui/m.h:1: include of common/names.h" \
            "items/n.cpp:1: include of platform/audio/detail/clip.h is not an allowed edge (only platform/audio and app include its detail/ headers; it includes a library: platform/audio/detail/clip.h -> platform/audio/detail/backend.h -> <AL/al.h>)" \
            "common/o.h:1: include of platform/audio/detail/source.h" \
            "platform/navigation/p.cpp:1: include of platform/physics/detail/world.h is not an allowed edge (only platform/physics and app include its detail/ headers)" \
            "platform/audio/q.h:1: include of platform/audio/detail/clip.h is not an allowed edge (a header outside detail/ would reach a library: platform/audio/detail/clip.h -> platform/audio/detail/backend.h -> <AL/al.h>; move it to platform/audio/detail/ or split off what others need)" \
            "platform/input/r.h:1: include of <SDL.h> is not an allowed edge (a library header belongs in platform/input/detail/" \
            "12 include edge(s) refused"; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; status=1; }
done
((status)) && echo "$out"
exit $status
