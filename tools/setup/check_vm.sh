#!/bin/sh
# The emulator scenarios. pytest ends with its summary line; a run that
# collected no test (exit code 5) is a failure, not a pass. The scenario
# files run side by side, each file whole on one worker (a file's module
# fixtures build images that its own tests share): one worker for every four
# cores, at most four, since each machine takes a core and its timings
# must hold.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
workers=$(($(nproc) / 4))
[ "$workers" -ge 1 ] || workers=1
[ "$workers" -le 4 ] || workers=4
status=0
/usr/bin/python3 -m pytest -p no:cacheprovider -ra -n "$workers" --dist loadfile "$root/tests/vm" || status=$?
[ "$status" -eq 5 ] && die "no emulator scenario was collected"
[ "$status" -eq 0 ] || die "emulator scenarios failed"
