#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds on the seeds the project's writers make:
# fuzz_smoke.sh BUILD_DIR [SECONDS_PER_TARGET]. Fails when a target finds a crash, a leak or a
# timeout; what it found is left in BUILD_DIR/fuzz-findings. Targets run side by side, one a core.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-8}
seeds="$build/fuzz-seeds"
findings="$build/fuzz-findings"
rm -rf "$seeds" "$findings"
mkdir -p "$findings"
"$build/fuzz_seeds" "$seeds"
# Movies come from ffmpeg (scripts/setup.sh installs it): MPEG-1 and MPEG-2 program streams.
mkdir -p "$seeds/movie_reader_fuzz"
ffmpeg -v error -y -f lavfi -i color=c=gray:s=64x48:r=25:d=0.4 -f lavfi -i sine=f=440:d=0.4 \
  -c:v mpeg1video -c:a mp2 -f mpeg "$seeds/movie_reader_fuzz/mpeg1.mpg"
ffmpeg -v error -y -f lavfi -i testsrc=s=96x64:r=25:d=0.4 -c:v mpeg2video -bf 2 -an -f vob \
  "$seeds/movie_reader_fuzz/mpeg2.mpg"
# Voices and effects are Ogg Vorbis from oggenc, as the sample title makes them: the WAV seeds
# encoded, and a mono stream chained to a stereo one.
mkdir -p "$seeds/ogg_sound_fuzz"
for wav in "$seeds/sound_decode_fuzz"/*; do
  oggenc -Q --serial 1 -q 0 -o "$seeds/ogg_sound_fuzz/$(basename "$wav").ogg" "$wav"
done
cat "$seeds/ogg_sound_fuzz"/*.ogg > "$seeds/ogg_sound_fuzz/chained.ogg"

# One target's run; its status is the target's.
run_target() {
  local target=$1 name corpus status=0
  name=$(basename "$target")
  corpus=$(mktemp -d)
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$findings/$name-" "$corpus" "$seeds/$name" > "$findings/$name.log" 2>&1 ||
    status=$?
  rm -rf "$corpus"
  return $status
}

declare -A running=()
failed=()
# Waits for one target and notes it when it failed.
reap() {
  local pid status=0
  wait -n -p pid || status=$?
  [ "$status" -eq 0 ] || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for target in "$build"/*_fuzz; do
  while [ ${#running[@]} -ge "$(nproc)" ]; do reap; done
  echo "fuzz: $(basename "$target") for ${seconds}s"
  run_target "$target" &
  running[$!]=$(basename "$target")
done
while [ ${#running[@]} -gt 0 ]; do reap; done

for name in "${failed[@]}"; do
  echo "fuzz: $name failed; see $findings/$name.log"
  tail -n 30 "$findings/$name.log"
done
[ ${#failed[@]} -eq 0 ]
