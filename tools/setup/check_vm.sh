#!/bin/sh
# The emulator scenarios. pytest ends with its summary line; a run that
# collected no test (exit code 5) is a failure, not a pass.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
status=0
/usr/bin/python3 -m pytest -p no:cacheprovider -ra "$root/tests/vm" || status=$?
[ "$status" -eq 5 ] && die "no emulator scenario was collected"
[ "$status" -eq 0 ] || die "emulator scenarios failed"
