#!/bin/sh
# Installs the Debian packages of packages.txt that are missing.
set -eu
here=$(dirname "$0")
. "$here/common.sh"

command -v dpkg-query >/dev/null 2>&1 || die "this needs a Debian system (dpkg-query is missing)"

missing=""
for package in $(grep -v '^#' "$here/packages.txt"); do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "norv: installing$missing"
export DEBIAN_FRONTEND=noninteractive
if ! as_root apt-get install -y --no-install-recommends $missing >/dev/null 2>&1; then
  as_root apt-get update >/dev/null 2>&1 || die "apt-get update failed; check the network and the package sources"
  as_root apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 ||
    die "could not install:$missing"
fi
