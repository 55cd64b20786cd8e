// A music track is read from the title's archive as it plays: the header check must refuse what
// the fills cannot stream, and the fills must stay inside the data however the loop lies.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/wady_reader.h"

namespace {

const std::string& TrackFile() {
  static const std::string path = [] {
    char name[] = "/tmp/wady_stream_fuzz_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(TrackFile().c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  WadyReader reader;
  std::string why;
  if (!reader.Open(TrackFile(), 0, &why)) return 0;
  const WadyTrack& track = reader.Track();
  if (track.loop_start >= track.loop_end || track.loop_end > track.frames) std::abort();
  const uint32_t rate = track.header.rate;
  std::vector<int16_t> out(size_t{rate} * track.header.channels);
  for (int second = 0; second < 4; ++second) reader.Fill(out, rate, false, second % 2 == 1);
  reader.Fill(out, rate, true, false);
  return 0;
}
