#!/bin/sh
# clang-format over our C++ sources, then clang-tidy over those that the host
# build compiles. Third-party code is never in the tree, so all of it is ours.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
cd "$root"
sources=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -v '^build/' || true)
[ -n "$sources" ] || die "no C++ sources found"
# shellcheck disable=SC2086
clang-format-19 --dry-run --Werror $sources || die "clang-format finds changes; run clang-format-19 -i on those files"
units=$(echo "$sources" | grep '\.cpp$' | grep -v '^tests/vm/fixtures/' || true)
# shellcheck disable=SC2086
run-clang-tidy-19 -quiet -p build/host -j "$(nproc)" $(echo "$units" | sed "s|^|$root/|") >build/tidy.log 2>&1 ||
  { grep -E 'warning:|error:' build/tidy.log >&2 || tail -n 20 build/tidy.log >&2; die "clang-tidy finds problems"; }
echo "format and lint: clean"
