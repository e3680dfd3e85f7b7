# shellcheck shell=bash
# Sourced by ./play and ./test: configures a Ninja build folder once, and again only when its
# options change (ninja re-runs CMake by itself when a CMakeLists.txt or a globbed folder changes).

# Options of the main build/ folder; ./play and ./test share it, so they must agree.
# shellcheck disable=SC2034 # read by the scripts that source this file
ESCAPE_MAIN_BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_BENCH=ON)

# escape_configure SOURCE_DIR BUILD_DIR CMAKE_OPTION...
escape_configure() {
  local src=$1 dir=$2
  shift 2
  local stamp="$dir/.escape-configure-options" wanted
  wanted=$(printf '%s\n' "$@")
  if [[ -f $dir/CMakeCache.txt && -f $dir/build.ninja && -f $stamp ]] &&
    [[ "$(<"$stamp")" == "$wanted" ]]; then
    return 0
  fi
  cmake -S "$src" -B "$dir" -G Ninja "$@" || return 1
  printf '%s\n' "$wanted" >"$stamp"
}
