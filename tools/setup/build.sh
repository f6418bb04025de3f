#!/bin/sh
# Configures (once) and builds a tree: build.sh firmware|host.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
target=${1:?usage: build.sh firmware|host}
tree="$root/build/$target"
for tool in cmake ninja; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is missing; run ./run --build-only to install it"
done
if [ ! -f "$tree/build.ninja" ]; then
  cmake -G Ninja -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$target.cmake" >"$tree.configure.log" 2>&1 ||
    { tail -n 20 "$tree.configure.log" >&2; die "configuring the $target build failed (see $tree.configure.log)"; }
fi
ninja -C "$tree" --quiet || die "the $target build failed"
