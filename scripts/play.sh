#!/usr/bin/env bash
# Sets up the machine, builds the engine and its tools, builds the sample title and plays it.
# Extra arguments go to zolt (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
# Only what playing needs; tests and benchmarks are built by scripts/test.sh.
cmake --build --preset default --target zolt zoltc zlk demo_pictures
title=build/demo-title
bash demo/build.sh build/default "$title"
exec build/default/zolt "$@" "$title"
