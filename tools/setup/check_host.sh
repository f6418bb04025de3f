#!/bin/sh
# The host tests under the sanitizers.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
count=$(ctest --test-dir "$root/build/host" -N | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ]; then
  echo "host: no host tests are registered yet"
  exit 0
fi
ctest --test-dir "$root/build/host" --output-on-failure -j "$(nproc)" || die "host tests failed"
