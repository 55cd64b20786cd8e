#pragma once

#include <filesystem>
#include <string>

// Movies and JPEG frame sequences made by the ffmpeg tool (scripts/setup.sh installs it), so no
// media file is checked in. Every picture is one flat grey: frame n at level MovieGrey(n).

bool HaveFfmpeg();

// MPEG-1 video (320 × 240, 25 frames a second) in an MPEG program stream, with an MP2 tone of
// 440 Hz at an eighth of full scale unless without sound. False when ffmpeg failed.
bool MakeGreyMovie(const std::filesystem::path& file, double seconds, bool with_sound = true);

// A movie of MakeGreyMovie made once for the build's tests (in its folder), shared by them;
// an empty path when ffmpeg failed.
std::filesystem::path SharedGreyMovie(const std::filesystem::path& build_dir, double seconds,
                                      bool with_sound = true);

// A second of a small flat picture made by ffmpeg with the output options given (codec and
// container), written to `file` whatever its name says. False when ffmpeg failed.
bool MakeClip(const std::filesystem::path& file, const std::string& output_options);

// The first half of `movie` with a byte of every 997 flipped in its last two thirds: it opens
// and breaks on the way.
std::string DamagedMovieBytes(const std::filesystem::path& movie);

// JPEG pictures (64 × 48) named by the printf pattern (e.g. "X%d.JPG", "Y%02d.JPG") for the
// numbers 1..count, picture n grey at level MovieGrey(n - 1).
bool MakeGreyJpegs(const std::filesystem::path& dir, const std::string& pattern, int count);

// Grey steps of 4, so neighbouring frames stay apart after lossy coding.
constexpr int MovieGrey(int frame) {
  return 4 * frame;
}
