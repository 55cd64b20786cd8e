// zlk pack-music OUT.zlk [--loop START:END] TRACK...: music streams into the music archive as
// M01, M02, ...; WAV tracks are encoded, tracks that are streams already are stored as they are.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/archive/bgm_archive.h"
#include "pack_files.h"
#include "platform/sound_file.h"
#include "sound/wady_encoder.h"
#include "sound/wady_format.h"
#include "zlk_command.h"

namespace {

constexpr const char* kUsage = "usage: zlk pack-music OUT.zlk [--loop START:END] TRACK...\n";

// One track with the --loop given just before it; an empty loop makes MakeStream pass a default
// WadyLoop{} to the encoder.
struct TrackArg {
  char* path;
  std::optional<WadyLoop> loop;
};

// The whole text must be an unsigned decimal that fits in 32 bits: "12x", "" and "-1" are refused.
std::optional<uint32_t> Frames(std::string_view text) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The text is split at the first colon: "0:44100" gives start 0 and end 44100, while "10" or "a:b"
// give nullopt.
std::optional<WadyLoop> ParseLoop(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::optional<uint32_t> start = Frames(text.substr(0, colon));
  std::optional<uint32_t> end = Frames(text.substr(colon + 1));
  if (!start || !end) return std::nullopt;
  return WadyLoop{*start, *end};
}

// The tracks in order, each with the loop given before it; nothing (reported) for a bad option.
std::optional<std::vector<TrackArg>> ParseTracks(std::span<char* const> args) {
  std::vector<TrackArg> tracks;
  std::optional<WadyLoop> loop;
  for (size_t i = 0; i < args.size(); ++i) {
    if (std::strcmp(args[i], "--loop") != 0) {
      // A loop applies only to the next track and is then cleared, so in "--loop 0:100 a.wav
      // b.wav" b.wav loops whole.
      tracks.push_back({args[i], loop});
      loop.reset();
      continue;
    }
    // ++i consumes the value, so it is never read as a track; a missing or malformed value fails
    // the whole command.
    if (i + 1 == args.size() || !(loop = ParseLoop(args[++i]))) {
      std::fputs("zlk: --loop takes START:END in frames (END 0: the end of the track)\n", stderr);
      return std::nullopt;
    }
  }
  // A trailing --loop would otherwise be dropped silently.
  if (loop) {
    std::fputs("zlk: --loop is not followed by a track\n", stderr);
    return std::nullopt;
  }
  return tracks;
}

// The stream of one input: a stream as it is once its header passes, or a WAV file encoded.
bool MakeStream(const TrackArg& track, std::vector<uint8_t>& data) {
  std::string why;
  // Data starting with "WADY" is a ready stream and is stored unchanged, so a loop cannot be
  // applied to it.
  if (data.size() >= 4 && std::memcmp(data.data(), "WADY", 4) == 0) {
    if (track.loop) {
      std::fprintf(stderr, "zlk: %s: --loop is for WAV tracks\n", track.path);
      return false;
    }
    // The size passed is the length after the header, clamped to 0 for data shorter than the
    // header.
    if (CheckWadyHeader(data, data.size() - std::min(data.size(), kWadyHeaderSize), &why))
      return true;
  } else if (std::optional<DecodedSound> sound = DecodeWav(data)) {
    if (std::optional<std::vector<uint8_t>> stream =
            EncodeWady(*sound, track.loop.value_or(WadyLoop{}), &why)) {
      data = std::move(*stream);
      return true;
    }
  } else {
    why =
        "not a music stream (WADY) nor a PCM WAV file of one or two channels at "
        "1000..192000 Hz";
  }
  std::fprintf(stderr, "zlk: %s: %s\n", track.path, why.c_str());
  return false;
}

int PackMusic(std::span<char* const> args) {
  std::optional<std::vector<TrackArg>> tracks;
  // args[0] is the output and tracks start at args[1]; a list holding only options and no track is
  // a usage error.
  if (args.size() < 2 || !(tracks = ParseTracks(args.subspan(1))) || tracks->empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<char*> paths;
  for (const TrackArg& track : *tracks) paths.push_back(track.path);
  auto entries = ReadPackInputs(paths);
  if (!entries) return 1;
  for (size_t i = 0; i < entries->size(); ++i) {
    TableArchiveEntry& entry = (*entries)[i];
    if (!MakeStream((*tracks)[i], entry.data)) return 1;
    // The file name is replaced by the name for position i + 1, so the first track becomes the
    // first music entry whatever its file is called.
    entry.name = BgmEntryName(static_cast<int>(i + 1));
  }
  // The builder runs inside WritePackOutput, so a too-large archive is reported against OUT.zlk.
  return WritePackOutput(args[0], [&] { return WriteMusicArchive(*entries); });
}

const ZlkCommand kPackMusic(
    "pack-music", "pack-music OUT.zlk [--loop START:END] TRACK...",
    "Encodes PCM WAV tracks (mono or stereo) into the music archive zt_bgm.zlk as M01, M02,\n"
    "... (MUSIC 1 plays M01). A track loops whole, or from frame START to frame END (0: its\n"
    "end) when --loop comes before it.\n",
    PackMusic);

}  // namespace
