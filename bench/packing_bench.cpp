// How fast `zlk pack-pictures` packs photo-like 1280 x 720 pictures: pictures a second of the
// whole run on every core, and CPU seconds a picture. Budget: 20 pictures a second on 8 cores.
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "temp_dir.h"
#include "test_pictures.h"
#include "timed_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 48;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kBudgetPerSecondOnEight = 20;

}  // namespace

int main() {
  TempDir dir;
  std::vector<std::string> argv = {
      (fs::read_symlink("/proc/self/exe").parent_path() / "zlk").string(), "pack-pictures",
      "out.zlk"};
  for (int i = 0; i < kPictures; ++i) {
    std::vector<uint8_t> pixels = PhotoLikePicture(kWidth, kHeight, static_cast<uint32_t>(i));
    std::string name = "picture" + std::to_string(i) + ".png";
    if (!WritePng((dir.Path() / name).string(), {pixels.data(), kWidth, kHeight, kWidth * 4})) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    argv.push_back(name);
  }
  TimedProcess run = RunTimedProcess(dir.Path(), argv, {"PATH=/usr/bin:/bin"});
  if (!run.ok) {
    std::fprintf(stderr, "zlk pack-pictures failed\n");
    return 1;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const double rate = kPictures / run.seconds;
  const double budget = kBudgetPerSecondOnEight * cores / 8;
  std::printf("zlk pack-pictures, %d pictures of %d x %d, %u cores\n", kPictures, kWidth, kHeight,
              cores);
  std::printf("  %.1f pictures a second   budget ratio %.2f (%.0f a second on %u cores)\n", rate,
              budget / rate, budget, cores);
  std::printf("  %.3f CPU seconds a picture, %.1f cores busy, archive %.1f MB\n",
              run.cpu / kPictures, run.cpu / run.seconds,
              static_cast<double>(fs::file_size(dir.Path() / "out.zlk")) / 1e6);
  // On a shared machine the cores are not all ours; the CPU a picture takes says what they give.
  std::printf("  with every core free: about %.1f pictures a second\n",
              cores / (run.cpu / kPictures));
  return 0;
}
