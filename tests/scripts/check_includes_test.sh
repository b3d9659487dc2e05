#!/usr/bin/env bash
# The include checker on a small tree: allowed edges and the documented
# exceptions pass; each refused edge is named with its file and line, and a
# platform header that reaches a library with the chain that gets there.
set -uo pipefail
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$(dirname "$tree/$1")" && printf '%s\n' "${@:2}" >"$tree/$1"; }
put flow/a.cpp '#include "flow/a.h"' '#include "items/b.h"' '#include "player/c.h"' '#include "common/d.h"'
put player/global_references.cpp '#include "items/interaction_ray.h"'
put platform/render/r.cpp '#include "platform/ui/u.h"' '#include <SDL2/SDL.h>'
put platform/navigation/n.cpp '#include "platform/physics/p.h"'
put platform/audio/backend.h '#include <AL/al.h>'
put platform/audio/clip.h '#include <string>' '#include "platform/audio/backend.h"'
put platform/audio/source.h '#include "platform/core/ref.h"'
put hostiles/s.cpp '#include "platform/audio/source.h"'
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
put items/n.cpp '#include "platform/audio/clip.h"'
put common/o.h '#include "platform/audio/backend.h"'
out=$("$checker" "$tree" 2>&1) && { echo "refused edges passed"; exit 1; }
status=0
for want in "items/e.cpp:3: include of flow/save_loading_manager.h" \
            "player/touch_look.h:1: include of items/interaction_ray.h" \
            "common/f.h:1: include of player/g.h" \
            "story/h.cpp:1: include of minigame/i.h" \
            "settings/j.cpp:1: include of <SDL2/SDL.h>" \
            "platform/core/k.h:1: include of platform/render/l.h" \
            "platform/ui/m.h:1: include of common/names.h" \
            "items/n.cpp:1: include of platform/audio/clip.h is not an allowed edge (it includes a library: platform/audio/clip.h -> platform/audio/backend.h -> <AL/al.h>)" \
            "common/o.h:1: include of platform/audio/backend.h" \
            "9 include edge(s) refused"; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; status=1; }
done
((status)) && echo "$out"
exit $status
