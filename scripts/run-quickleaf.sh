#!/usr/bin/env bash
# Sets up, builds and starts Quickleaf.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$build_dir/quickleaf" "$@"
