#!/usr/bin/env bash
# Each engine module's qv_module(NAME DEPS ...) links exactly the engine
# modules scripts/layers.txt lets it include, and every module of the table
# has a folder; the table is the one place the layering is written.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
status=0
declare -A table=()
while read -r kind rest; do
  [[ $kind == engine ]] || continue
  table[${rest%%:*}]=$(tr ' ' '\n' <<<"${rest#*:}" | sed '/^$/d' | sort | tr '\n' ' ')
done < <(sed -e 's/[[:space:]]*#.*//' -e '/^[[:space:]]*$/d' "$repo/scripts/layers.txt")

for dir in "$repo"/src/platform/*/; do
  name=$(basename "$dir")
  [[ -f $dir/CMakeLists.txt ]] || continue
  # The call's arguments on one line; the modules linked are its qv_ words
  # between DEPS and TEST_DEPS (or the end), the module itself left out.
  args=$(tr '\n' ' ' <"$dir/CMakeLists.txt" | grep -oE 'qv_module\([^)]*\)' | head -1)
  deps=$(sed -E 's/.*[[:space:]]DEPS[[:space:]]//; s/[[:space:]]TEST_DEPS[[:space:]].*//; s/\)$//' <<<"$args" |
    tr ' ' '\n' | sed -n 's/^qv_//p' | grep -vx "$name" | sort | tr '\n' ' ')
  if [[ ! -v table[$name] ]]; then
    echo "src/platform/$name is not in scripts/layers.txt"
    status=1
  elif [[ ${table[$name]} != "$deps" ]]; then
    echo "src/platform/$name/CMakeLists.txt links [${deps% }], scripts/layers.txt says [${table[$name]% }]"
    status=1
  fi
  unset 'table[$name]'
done
for name in "${!table[@]}"; do
  echo "scripts/layers.txt names engine module $name, which has no folder"
  status=1
done
exit $status
