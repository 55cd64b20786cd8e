#!/usr/bin/env bash
# Builds the sample title into a folder with the project's tools: build.sh BUILD_DIR TITLE_DIR.
# The sources are UTF-8 here; the engine reads Shift-JIS, so they are converted first.
set -euo pipefail
demo=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "$1" && pwd)
mkdir -p "$2"
title_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build_dir/zlk" make-config "$demo/config.txt" "$title_dir/_CONFIG.ZLK"
mkdir "$work/scripts" "$work/compiled"
for source in "$demo"/scripts/*.S; do
  iconv -f UTF-8 -t CP932 "$source" > "$work/scripts/$(basename "$source")"
done
iconv -f UTF-8 -t CP932 "$demo/_DEF.S" > "$work/_DEF.S"
"$build_dir/zoltc" --config "$title_dir/_CONFIG.ZLK" --def "$work/_DEF.S" -o "$work/compiled" \
  "$work/scripts"
"$build_dir/zlk" pack-scripts "$title_dir/zt_scr.zlk" "$work"/compiled/*.CMP

# Music track 1: an arpeggio of plucked strings made with sox, eight seconds looping whole.
mkdir "$work/music"
notes=(A3 C#4 E4 A4 F#3 A3 C#4 F#4 D3 F#3 A3 D4 E3 G#3 B3 E4)
for i in "${!notes[@]}"; do
  sox -n -r 22050 -b 16 -c 1 "$work/music/$(printf %02d "$i").wav" synth 0.5 pluck "${notes[$i]}" \
    gain -8
done
sox "$work"/music/*.wav "$work/bgm01.wav"
"$build_dir/zlk" pack-music "$title_dir/zt_bgm.zlk" "$work/bgm01.wav"
