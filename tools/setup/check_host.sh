#!/bin/sh
# The host tests under the sanitizers. The full ctest output goes to
# build/host-tests.log; the terminal gets the summary, and on failure each
# failing case with its output.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
count=$(ctest --test-dir "$root/build/host" -N | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ]; then
  echo "host: no host tests are registered yet"
  exit 0
fi
log="$root/build/host-tests.log"
echo "host: $count cases, full output in build/host-tests.log"
if ctest --test-dir "$root/build/host" --output-on-failure -j "$(nproc)" >"$log" 2>&1; then
  grep -E '^[0-9]+% tests passed|^Total Test time' "$log"
  exit 0
fi
# Everything but the lines of passing cases and the start notices.
grep -vE '^ *Start +[0-9]+:|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$log" >&2
die "host tests failed"
