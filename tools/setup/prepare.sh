#!/bin/sh
# Everything before a build: the Debian packages, then the libraries'
# source packages in build/deps.
set -eu
here=$(dirname "$0")
. "$here/common.sh"
"$here/install_packages.sh"
"$here/fetch_sources.sh" "$here/../../build/deps"
