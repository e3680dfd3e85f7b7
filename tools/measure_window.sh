#!/usr/bin/env bash
# Plays the solving walkthrough in the desktop window under a virtual X server and prints the
# window's peak resident memory and its longest frame (a measurement, not a test).
#
#   tools/measure_window.sh [ESCAPE_BINARY [CONTENT_DIR]]     defaults: build/app/escape, build/content
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
escape=${1:-$root/build/app/escape}
content=${2:-$(dirname "$(dirname "$escape")")/content}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The cookie stays in our own folder, so xvfb-run's clean-up cannot touch the game's status.
XAUTHORITY=$work/xauth xvfb-run -a -f "$work/xauth" -s "-screen 0 1600x720x24" \
  /usr/bin/time -f "peak %M" -o "$work/time.txt" \
  "$escape" --content "$content" --save-dir "$work/save" --script "$content/walkthrough/play.txt" \
  >/dev/null 2>"$work/stderr.txt" || { tail -5 "$work/stderr.txt" >&2; exit 1; }
peak_kb=$(sed -n 's/^peak \([0-9]*\)$/\1/p' "$work/time.txt")
awk -v kb="$peak_kb" 'BEGIN { printf "window peak resident memory: %.1f MB\n", kb / 1024 }'
# The game's own line: frames, longest frame, peak memory as it saw it.
grep -o 'window: .*' "$work/stderr.txt" || echo "window: (this build prints no frame figures)"
