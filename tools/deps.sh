#!/usr/bin/env bash
# Debian packages per command, and the step that installs the missing ones.
#
#   tools/deps.sh GROUP...           install (as root) or print the command (otherwise)
#   source tools/deps.sh; escape_deps GROUP...
#
# A group lists package names; "@other" pulls in another group. Add a group with one line.
# ESCAPE_SKIP_DEPS=1 skips the step (for machines that bring the tools some other way).

declare -gA ESCAPE_DEP_GROUPS=(
  # Everything the CMake configure step looks for: compiler, SDL2, JSON, libcurl, art and font
  # sources, GoogleTest and Google Benchmark.
  [build]="cmake ninja-build g++ pkg-config libsdl2-dev nlohmann-json3-dev libcurl4-openssl-dev
           librsvg2-bin pngquant fonttools libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev"
  [play]="@build"
  # Save-format interop (Mono), libFuzzer and sanitizer runtimes (clang), windowed smoke tests
  # (a virtual X server, and xdotool / xprop to find the window and read its title and icon).
  [test]="@build mono-mcs mono-runtime clang libclang-rt-14-dev xvfb xauth xdotool x11-utils"
  # The web build (Emscripten), its local server and the browser that tests it. Some nodejs
  # builds bring npm themselves (and conflict with Debian's npm package).
  # tools/measure_web_art.sh: the encoders it weighs, a browser and a perceptual distance.
  [measure]="@build webp butteraugli bc chromium nodejs"
  [web]="emscripten vorbis-tools advancecomp terser chromium nodejs$(command -v npm >/dev/null || echo ' npm')"
)

# Prints the packages of the groups, each once, in order.
escape_dep_packages() {
  local -A seen=()
  local -a stack=("$@")
  local item
  while ((${#stack[@]})); do
    item=${stack[0]}
    stack=("${stack[@]:1}")
    if [[ $item == @* ]]; then
      item=${item#@}
      [[ -v "ESCAPE_DEP_GROUPS[$item]" ]] || { echo "deps: unknown group '$item'" >&2; return 2; }
      [[ -v "seen[group:$item]" ]] && continue
      seen[group:$item]=1
      # shellcheck disable=SC2206 # word splitting of the group's list is intended
      stack=(${ESCAPE_DEP_GROUPS[$item]} "${stack[@]}")
    elif [[ ! -v "seen[$item]" ]]; then
      seen[$item]=1
      echo "$item"
    fi
  done
}

escape_dep_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

# Installs what the groups need and is missing; returns non-zero when it could not.
escape_deps() {
  (($#)) || { echo "usage: tools/deps.sh GROUP... (groups: ${!ESCAPE_DEP_GROUPS[*]})" >&2; return 2; }
  [[ ${ESCAPE_SKIP_DEPS:-0} == 1 ]] && return 0
  local -a wanted=() missing=()
  local group pkg list
  for group in "$@"; do wanted+=("@$group"); done
  list=$(escape_dep_packages "${wanted[@]}") || return 2
  mapfile -t wanted <<<"$list"
  if ! command -v dpkg-query >/dev/null; then
    echo "deps: this is not a Debian system; install the equivalents of: ${wanted[*]}" >&2
    return 1
  fi
  for pkg in "${wanted[@]}"; do
    escape_dep_installed "$pkg" || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0

  echo "deps: missing Debian packages: ${missing[*]}" >&2
  if ((EUID != 0)); then
    echo "deps: run this, then try again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
  if ! DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 ||
    ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
    echo "deps: apt-get failed" >&2
    return 1
  fi
  for pkg in "${missing[@]}"; do
    escape_dep_installed "$pkg" || { echo "deps: $pkg is still not installed" >&2; return 1; }
  done
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  escape_deps "$@"
fi
