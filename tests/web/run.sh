#!/usr/bin/env bash
# Runs the browser tests against a built web folder:
#   tests/web/run.sh OUTDIR [TEST_FILE...]     the tests (every *.test.mjs here unless named)
#   tests/web/run.sh OUTDIR -- COMMAND...      any other command, e.g. -- node measure.mjs
# Serves a copy of OUTDIR on a free 127.0.0.1 port, with a second copy under webtest/ whose scene
# is the test scene (fixture.mjs), runs the command in tests/web with the two addresses in
# ESCAPE_WEB_URL and ESCAPE_WEB_TEST_URL, then stops the server and removes the copies. Needs
# `npm ci` in tests/web first. Exit status is the command's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
if (($# < 1)) || [[ ! -f $1/index.html ]]; then
  echo "usage: tests/web/run.sh OUTDIR [TEST_FILE... | -- COMMAND...]  (OUTDIR holds index.html)" >&2
  exit 2
fi
out=$(cd "$1" && pwd)
shift
[[ -d $here/node_modules/playwright-core ]] || { echo "tests/web: run 'npm ci' in $here first" >&2; exit 2; }

site=$(mktemp -d)
log=$site.log
server=
stop() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$site" "$log"
}
trap stop EXIT
cp -R "$out/." "$site/"
mkdir "$site/webtest"
cp -R "$out/." "$site/webtest/"
node "$here/fixture.mjs" "$site/webtest/content/scene.json"
# Its precompressed copies would still be the shipped scene.
rm -f "$site/webtest/content/scene.json.gz" "$site/webtest/content/scene.json.br"

node "$root/tools/serve_web.mjs" "$site" 0 >"$log" 2>&1 &
server=$!

# The server prints its address as its first line.
address=
for _ in $(seq 100); do
  address=$(head -n 1 "$log")
  [[ $address == http://127.0.0.1:* ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[[ $address == http://127.0.0.1:* ]] || { echo "tests/web: the server did not start" >&2; cat "$log" >&2; exit 1; }

cd "$here"
if [[ ${1:-} == -- ]]; then
  shift
else
  (($#)) || set -- *.test.mjs
  set -- node --test --test-reporter=tap --test-timeout=300000 "$@"
fi
ESCAPE_WEB_URL=$address ESCAPE_WEB_TEST_URL=${address}webtest/ "$@"
