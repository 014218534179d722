#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs each once
# over its seed corpus. Being written.
set -euo pipefail
