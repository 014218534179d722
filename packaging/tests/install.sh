#!/bin/sh
# install.sh CMAKE BUILD STAGING: installs the build into a fresh STAGING folder, so that no
# file left from an earlier run can stand in for one the install rules no longer make.
set -eu
cmake=$1 build=$2 staging=$3
rm -rf "$staging"
"$cmake" --install "$build" --prefix "$staging" >/dev/null
