#!/usr/bin/env bash
# Sets up, builds and starts Quickleaf: the command, the window program it starts and the
# modules that program loads (PDF books, the reading log's chart), not the tests.
set -euo pipefail
build_targets=(quickleaf quickleaf-window quickleaf-pdf quickleaf-chart)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$build_dir/quickleaf" "$@"
