#include "sample_title_folder.h"

#include <fstream>
#include <stdexcept>

#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

SampleTitleFolder::SampleTitleFolder() {
  ToolRun build = RunTool(Root(), "/bin/bash",
                          std::string("'") + ZOLT_SOURCE_DIR + "/demo/build.sh' '" +
                              BuildFolder().string() + "' title");
  if (build.status != 0) throw std::runtime_error("demo/build.sh: " + build.output);
  for (const char* folder : {"config", "runtime", "data", "shots"}) {
    fs::create_directories(Root() / folder);
  }
  const std::string base = Root().string();
  environment_ = {"XDG_CONFIG_HOME=" + base + "/config", "XDG_RUNTIME_DIR=" + base + "/runtime",
                  "XDG_DATA_HOME=" + base + "/data", "PATH=/usr/bin:/bin"};
  std::ofstream(Root() / "click.txt") << kSampleTitleClickFrame - 2 << " move 640 450\n"
                                      << kSampleTitleClickFrame << " click left 640 450\n";
}

fs::path SampleTitleFolder::Zolt() {
  return BuildFolder() / "zolt";
}
