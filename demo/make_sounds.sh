#!/usr/bin/env bash
# Makes the sample title's voices, sound effects and music WAVs: make_sounds.sh OUT_DIR.
# Voices come from demo/voices.txt through espeak-ng, the rest from sox; all of it is the same
# from run to run, so the tests can compare what the title plays.
set -euo pipefail
demo=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out/voices" "$out/effects" "$out/music"

voice_options() {
  case $1 in
    aki) echo "-v ja+f3 -p 70 -s 165" ;;
    ben) echo "-v ja+m3 -p 40 -s 170" ;;
    chi) echo "-v ja+f4 -p 55 -s 130" ;;
    *) echo "-v ja -p 50 -s 150" ;;
  esac
}

while read -r name speaker text; do
  [[ -z $name || $name == \#* ]] && continue
  # shellcheck disable=SC2046 # the options are separate words on purpose
  espeak-ng $(voice_options "$speaker") -w "$out/voices/$name.wav" "$text"
  oggenc -Q --serial 1 -q 3 -o "$out/voices/$name.ogg" "$out/voices/$name.wav"
  rm "$out/voices/$name.wav"
done < "$demo/voices.txt"

effect() {
  local name=$1
  shift
  sox -R -n -r 22050 -b 16 -c 1 "$out/effects/$name.wav" "$@"
  oggenc -Q --serial 1 -q 3 -o "$out/effects/$name.ogg" "$out/effects/$name.wav"
  rm "$out/effects/$name.wav"
}
effect SE_KNOCK synth 0.08 brownnoise gain -3 pad 0 0.12 repeat 2 lowpass 900
effect SE_CHIME synth 1.2 pluck E6 fade 0 1.2 1.0 gain -6
effect SE_STAR synth 0.6 sine 1200-2400 fade 0.01 0.6 0.5 gain -10
# The crow's wings as it carries the lunch away: the frame animation LUNCH plays the sound effect
# of its own name.
effect LUNCH synth 0.4 brownnoise tremolo 14 90 gain -8
# The park's wind: a loop sound, four seconds that join end to start.
effect SE_WIND synth 4 pinknoise lowpass 500 tremolo 0.25 60 gain -12

# Music: track 1 an arpeggio in A, track 2 a brighter one in D; each loops whole.
arpeggio() {
  local file=$1
  shift
  local parts=()
  local i=0
  for note in "$@"; do
    parts+=("$out/music/part$i.wav")
    sox -R -n -r 22050 -b 16 -c 1 "$out/music/part$i.wav" synth 0.5 pluck "$note" gain -8
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$file"
  rm "${parts[@]}"
}
arpeggio "$out/music/bgm01.wav" A3 C#4 E4 A4 F#3 A3 C#4 F#4 D3 F#3 A3 D4 E3 G#3 B3 E4
arpeggio "$out/music/bgm02.wav" D4 F#4 A4 D5 B3 D4 G4 B4 G3 B3 D4 G4 A3 C#4 E4 A4
# Track 3, the staff roll's: a slower arpeggio in F, its eight seconds six times over, longer
# than the roll.
arpeggio "$out/music/roll.wav" F3 A3 C4 F4 D3 F3 A3 D4 A#2 D3 F3 A#3 C3 E3 G3 C4
sox -R "$out/music/roll.wav" "$out/music/bgm03.wav" repeat 5
rm "$out/music/roll.wav"
