// The frame animation plays "zt_jpg\NAME1.JPG", "NAME2.JPG"... from the title's folder: whatever
// the JPEG files hold, each frame is loaded, stretched over the game screen or ends the sequence,
// without a read out of bounds. The input is the sequence: a frame ends after each JPEG end
// marker (at most kFrames of them), so that frames of different sizes follow one another.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/moving_pictures.h"
#include "common/screen_origin.h"
#include "core/archive/archive_file_layer.h"
#include "core/config/game_config.h"
#include "memory_folder.h"
#include "platform/back_buffer.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/headless_backend.h"
#include "stage/movies/anim_state.h"
#include "stage/movies/frame_animation.h"

namespace {

constexpr int kFrames = 3;
constexpr int kSteps = 5;
constexpr std::string_view kEndOfImage = "\xFF\xD9";

const TempDir& TitleFolder() {
  static const TempDir& folder = []() -> const TempDir& {
    const TempDir& dir = MemoryFolder();
    std::filesystem::current_path(dir.Path());
    std::filesystem::create_directories(dir.Path() / "zt_jpg");
    StartArchiveFileLayer();
    SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
    gScreenWidth = 64;
    gScreenHeight = 48;
    gScreenOriginX = 4;
    gScreenOriginY = 2;
    ResizeBackBuffer(72, 52);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TempDir& folder = TitleFolder();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int frame = 1; frame <= kFrames; ++frame) {
    const std::string name = "zt_jpg/A" + std::to_string(frame) + ".JPG";
    if (rest.empty()) {
      std::filesystem::remove(folder.Path() / name);
      continue;
    }
    size_t end = frame == kFrames ? rest.size() : rest.find(kEndOfImage);
    end = end == std::string_view::npos ? rest.size()
                                        : std::min(rest.size(), end + kEndOfImage.size());
    folder.Write(name, rest.substr(0, end));
    rest.remove_prefix(end);
  }

  ClearDrawScreen();
  gAnimRate = 1000;  // a frame a millisecond
  StartFrameAnimation("a");
  if (gAnimRate != 0 && GetGraphSize(gFrameAnimation.frame_graph, nullptr, nullptr) != 0)
    __builtin_trap();
  for (int step = 0; step < kSteps && gAnimRate != 0; ++step) {
    Sleep(1);
    if (!StepFrameAnimation() && gAnimRate != 0) __builtin_trap();
  }
  DeleteAnimFrameGraph();
  return 0;
}
