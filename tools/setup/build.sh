#!/bin/sh
# Configures (once) and builds a tree: build.sh firmware|host|bench|timing [TARGET...].
# The bench tree is the firmware with the graphics benchmark built in, the
# timing tree the firmware that times its setup's keys; given
# targets (such as code.fd), only those are built.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
root=$(cd "$here/../.." && pwd)
target=${1:?usage: build.sh firmware|host|bench|timing [TARGET...]}
shift
tree="$root/build/$target"
toolchain=$target
settings=
if [ "$target" = bench ]; then
  toolchain=firmware
  settings=-DNORV_GRAPHICS_BENCH=ON
fi
if [ "$target" = timing ]; then
  toolchain=firmware
  settings=-DNORV_SETUP_TIMING=ON
fi
for tool in cmake ninja; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is missing; run ./run --build-only to install it"
done
if [ ! -f "$tree/build.ninja" ]; then
  cmake -G Ninja -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" $settings >"$tree.configure.log" 2>&1 ||
    { tail -n 20 "$tree.configure.log" >&2; die "configuring the $target build failed (see $tree.configure.log)"; }
fi
ninja -C "$tree" --quiet "$@" || die "the $target build failed"
