#!/usr/bin/env bash
# Builds the sample title into a folder with the project's tools: build.sh BUILD_DIR TITLE_DIR.
# BUILD_DIR holds zolt's tools and demo_pictures. Every asset is made here from the sources in
# demo/: pictures by demo_pictures, voices by espeak-ng, effects and music by sox, the movie and
# the frame animation by ffmpeg from demo_pictures' frames.
set -euo pipefail
demo=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "$1" && pwd)
mkdir -p "$2"
title_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build_dir/zlk" make-config "$demo/config.txt" "$title_dir/_CONFIG.ZLK"

# Scripts and rule files: UTF-8 here, Shift-JIS for the engine.
mkdir "$work/scripts" "$work/compiled"
for source in "$demo"/scripts/*.S; do
  iconv -f UTF-8 -t CP932 "$source" > "$work/scripts/$(basename "$source")"
done
iconv -f UTF-8 -t CP932 "$demo/_DEF.S" > "$work/_DEF.S"
"$build_dir/zoltc" --config "$title_dir/_CONFIG.ZLK" --def "$work/_DEF.S" -o "$work/compiled" \
  "$work/scripts"
"$build_dir/zlk" pack-scripts "$title_dir/zt_scr.zlk" "$work"/compiled/*.CMP

# The character viewer's text window shows the lines of this file, in the title's folder.
iconv -f UTF-8 -t CP932 "$demo/message.txt" > "$title_dir/メッセージ.txt"

"$build_dir/demo_pictures" "$work/pictures"
"$build_dir/zlk" pack-pictures "$title_dir/zt_gra.zlk" "$work"/pictures/*.png

# The movie background (MPEG-1 video with MPEG audio in an MPEG program stream, 2 s at 25 frames a
# second, a caw at its start) and the JPEG frame animation ("LUNCH1.JPG"...). One encoding thread
# and bit-exact output: the encoder cuts a frame into a slice per thread, so the pictures would
# otherwise depend on the machine's core count.
mkdir "$work/anim" "$work/jpg"
sox -R -n -r 44100 -b 16 -c 1 "$work/caw.wav" synth 0.3 sawtooth 900-500 gain -12 pad 0 1.7
ffmpeg -v error -y -framerate 25 -i "$work/pictures/frames/CROWFLY_%03d.png" -i "$work/caw.wav" \
  -threads 1 -fflags +bitexact -flags +bitexact -c:v mpeg1video -q:v 2 -g 12 -bf 2 \
  -c:a mp2 -b:a 128k -f mpeg "$work/anim/CROWFLY.MPG"
ffmpeg -v error -y -i "$work/pictures/frames/LUNCH_%02d.png" -threads 1 -flags +bitexact \
  -q:v 3 -start_number 1 "$work/jpg/LUNCH%d.JPG"
"$build_dir/zlk" pack-folder "$work/anim" "$title_dir/zt_anim.zlk"
"$build_dir/zlk" pack-folder "$work/jpg" "$title_dir/zt_jpg.zlk"

bash "$demo/make_sounds.sh" "$work/sounds"
"$build_dir/zlk" pack-folder "$work/sounds/voices" "$title_dir/zt_cv.zlk"
"$build_dir/zlk" pack-folder "$work/sounds/effects" "$title_dir/zt_se.zlk"
# Track 1 loops whole; track 2 plays its first bar once and loops the rest (22050 frames a second);
# track 3, the staff roll's, loops whole, though the roll plays it once.
"$build_dir/zlk" pack-music "$title_dir/zt_bgm.zlk" "$work/sounds/music/bgm01.wav" \
  --loop 44100:0 "$work/sounds/music/bgm02.wav" "$work/sounds/music/bgm03.wav"
