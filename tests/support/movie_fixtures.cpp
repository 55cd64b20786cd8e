/*
 * Makes test media by running ffmpeg through the shell with its output discarded, and judges
 * success only by the exit status. The grey movies step through grey levels frame by frame, so a
 * decoded frame shows which frame it is. SharedGreyMovie keeps one movie for each length and sound
 * choice under the build folder and reuses it.
 */
#include "movie_fixtures.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

bool Run(const std::string& command) {
  // Any failure of the shell or ffmpeg, including ffmpeg being absent, reads as false.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Frame n of a lavfi colour source turned to grey level 4n.
std::string GreyFilter() {
  // Frame 10 becomes grey level 40; the result goes back to yuv420p for the encoder.
  return "format=rgb24,geq=r='4*N':g='4*N':b='4*N',format=yuv420p";
}

}  // namespace

bool HaveFfmpeg() {
  return Run("command -v ffmpeg");
}

bool MakeGreyMovie(const std::filesystem::path& file, double seconds, bool with_sound) {
  std::string d = std::to_string(seconds);
  std::string command = "ffmpeg -v error -y -f lavfi -i color=c=black:s=320x240:r=25:d=" + d;
  if (with_sound) command += " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + d;
  command += " -vf \"" + GreyFilter() + "\" -c:v mpeg1video -q:v 1 -g 12 -bf 2";
  if (with_sound) command += " -c:a mp2 -b:a 128k";
  return Run(command + " -f mpeg " + Quoted(file));
}

bool MakeClip(const std::filesystem::path& file, const std::string& output_options) {
  return Run("ffmpeg -v error -y -f lavfi -i color=s=64x48:d=1 " + output_options + " " +
             Quoted(file));
}

std::string DamagedMovieBytes(const std::filesystem::path& movie) {
  std::ifstream in(movie, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string damaged = bytes.substr(0, bytes.size() / 2);
  // Keeps the first half and flips bits in every 997th byte from a third of the way in: a
  // 3000-byte movie keeps 1500 bytes with bytes 500 and 1497 changed.
  for (size_t i = damaged.size() / 3; i < damaged.size(); i += 997) damaged[i] ^= 0x5A;
  return damaged;
}

bool MakeGreyJpegs(const std::filesystem::path& dir, const std::string& pattern, int count) {
  return Run("ffmpeg -v error -y -f lavfi -i color=c=black:s=64x48:r=25 -frames:v " +
             std::to_string(count) + " -vf \"" + GreyFilter() + "\" -q:v 2 -start_number 1 " +
             Quoted(dir / pattern));
}

std::filesystem::path SharedGreyMovie(const std::filesystem::path& build_dir, double seconds,
                                      bool with_sound) {
  std::filesystem::path dir = build_dir / "test-media";
  // The length goes into the name as whole milliseconds: 1.5 seconds with sound gives
  // grey_1500ms_tone.MPG.
  std::filesystem::path file = dir / ("grey_" + std::to_string(static_cast<int>(seconds * 1000)) +
                                      "ms" + (with_sound ? "_tone" : "") + ".MPG");
  if (std::filesystem::exists(file)) return file;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // Tests run side by side: each makes its own copy and the first rename wins.
  std::filesystem::path mine = dir / ("making-" + std::to_string(getpid()) + ".MPG");
  // An empty path tells the caller that making or renaming the movie failed.
  if (!MakeGreyMovie(mine, seconds, with_sound)) return {};
  std::filesystem::rename(mine, file, error);
  return error ? std::filesystem::path() : file;
}
