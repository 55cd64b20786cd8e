/*
 * Prepares a run of the sample title: the built title is copied from beside the test program,
 * private XDG folders are made with an environment pointing at them, and a click script is
 * written.
 */
#include "sample_title_folder.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path BuildFolder() {
  // The running test program's own folder, read through the Linux /proc/self/exe link.
  return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

void CopyBuiltSampleTitle(const fs::path& folder) {
  const fs::path built = BuildFolder() / "demo-title";
  if (!fs::exists(built / "_CONFIG.ZLK")) {
    throw std::runtime_error(built.string() + " is missing: build the demo_title target");
  }
  fs::create_directories(folder);
  fs::copy(built, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

fs::path BuiltSampleSounds() {
  return BuildFolder() / "demo-sounds";
}

SampleTitleFolder::SampleTitleFolder() {
  CopyBuiltSampleTitle(Root() / "title");
  for (const char* folder : {"config", "runtime", "data"}) {
    fs::create_directories(Root() / folder);
  }
  const std::string base = Root().string();
  // No other variable is passed on, so the run sees only these folders and the system programs.
  environment_ = {"XDG_CONFIG_HOME=" + base + "/config", "XDG_RUNTIME_DIR=" + base + "/runtime",
                  "XDG_DATA_HOME=" + base + "/data", "PATH=/usr/bin:/bin"};
  // A move at frame 68, then a click at frame 70 on the same point.
  std::ofstream(Root() / "click.txt") << kSampleTitleClickFrame - 2 << " move 640 450\n"
                                      << kSampleTitleClickFrame << " click left 640 450\n";
}

fs::path SampleTitleFolder::Zolt() {
  return BuildFolder() / "zolt";
}
