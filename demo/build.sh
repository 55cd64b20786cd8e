#!/usr/bin/env bash
# Builds the sample title into a folder with the project's tools: build.sh BUILD_DIR TITLE_DIR.
set -euo pipefail
build_dir=$1
title_dir=$2
mkdir -p "$title_dir"
