#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds on the seeds the project's writers make:
# fuzz_smoke.sh BUILD_DIR [SECONDS_PER_TARGET]. Fails when a target finds a crash, a leak or a
# timeout; what it found is left in BUILD_DIR/fuzz-findings.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-8}
seeds="$build/fuzz-seeds"
findings="$build/fuzz-findings"
rm -rf "$seeds" "$findings"
mkdir -p "$findings"
"$build/fuzz_seeds" "$seeds"
status=0
for target in "$build"/*_fuzz; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$findings/$name-" "$corpus" "$seeds/$name" > "$findings/$name.log" 2>&1; then
    echo "fuzz: $name failed; see $findings/$name.log"
    tail -n 30 "$findings/$name.log"
    status=1
  fi
  rm -rf "$corpus"
done
exit $status
