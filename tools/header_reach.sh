#!/usr/bin/env bash
# Prints, for each header, how many of a built tree's object files list it among their
# dependencies: the units that a touch of the header rebuilds. Reads ninja's deps log, so the
# tree must have been built once.
#
#   tools/header_reach.sh [-C BUILD_DIR] [HEADER...]
#
# BUILD_DIR defaults to build/; a HEADER is a path ending (runtime/registry.hpp,
# nlohmann/json.hpp). Without headers it prints the widely included ones.
set -euo pipefail

dir=build
if [[ ${1:-} == -C ]]; then
  dir=$2
  shift 2
fi
if (($# == 0)); then
  set -- runtime/game_object.hpp runtime/registry_fwd.hpp runtime/registry.hpp runtime/registry_json.hpp \
    runtime/world.hpp runtime/log.hpp core/GameState.hpp core/Global.hpp nlohmann/json.hpp
fi

ninja -C "$dir" -t deps | awk -v list="$*" '
  BEGIN { n = split(list, headers, " ") }
  /^[^ ].*: #deps/ { objects++; object = $1; next }
  /^    / {
    for (i = 1; i <= n; i++) {
      h = headers[i]
      # The whole path or its ending after a slash, so runtime/log.hpp is not tests/runtime/log.hpp.
      if (($1 == h || substr($1, length($1) - length(h)) == "/" h) && !((object, i) in seen)) {
        seen[object, i] = 1
        count[i]++
      }
    }
  }
  END { for (i = 1; i <= n; i++) printf "%-28s %4d of %d objects\n", headers[i], count[i], objects }'
