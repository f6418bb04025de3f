#!/bin/sh
# Fetches the source packages of the libraries that the firmware build
# compiles itself, into DEPS/<name>, once. Debian's static libraries are built
# for Linux (red zone, stack protector), so the firmware needs its own build.
# A private deb-src list and list folder, derived from the machine's own
# package sources, keep the machine's apt state untouched.
set -eu
here=$(dirname "$0")
. "$here/common.sh"

deps=${1:?usage: fetch_sources.sh DEPS-FOLDER}
packages="freetype libpng1.6 zlib xz-utils mbedtls"
release=bookworm

have_all() {
  for name in $packages; do
    [ -f "$deps/$name/.fetched" ] || return 1
  done
}
have_all && exit 0

for tool in apt-get dpkg-source; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is missing; install dpkg-dev"
done

mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"

# One deb-src line for every Debian suite that the machine itself uses.
"$here/derive_sources.sh" "$release" >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || die "no $release package source found in the machine's apt sources"

apt_private() {
  apt-get -q -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts="$apt_dir/parts" \
    -o Dir::State::lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

apt_private update >"$apt_dir/update.log" 2>&1 ||
  die "could not read the source package lists (see $apt_dir/update.log)"

# The newest version first (often the security suite); some of its files
# have gone missing before, so the main suite is the fallback.
fetch_one() {
  name=$1
  work="$deps/.fetch-$name"
  rm -rf "$work" && mkdir -p "$work"
  if ! (cd "$work" && apt_private source "$name" >"$work.log" 2>&1) &&
     ! (rm -rf "$work" && mkdir -p "$work" && cd "$work" && apt_private source "$name/$release" >>"$work.log" 2>&1); then
    die "could not download the source package $name (see $work.log)"
  fi
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$tree" ] || die "the source package $name did not unpack (see $work.log)"
  rm -rf "${deps:?}/$name"
  mv "$tree" "$deps/$name"
  basename "$tree" >"$deps/$name/.fetched"
  rm -rf "$work" "$work.log"
}

for name in $packages; do
  [ -f "$deps/$name/.fetched" ] || fetch_one "$name"
done
