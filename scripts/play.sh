#!/usr/bin/env bash
# Sets up the machine, builds the engine and its tools, builds the sample title and plays it.
# Extra arguments go to zolt (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
# Only what playing needs; tests and benchmarks are built by scripts/test.sh. The title is made
# again only when demo/ or the tools changed.
cmake --build --preset default --target zolt demo_title
# Played from a folder of its own, so that a rebuilt title never takes the player's saves.
title=build/demo-title
mkdir -p "$title"
cp -R build/default/demo-title/. "$title/"
exec build/default/zolt "$@" "$title"
