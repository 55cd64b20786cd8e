#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

// A click on the first item of the sample title's menu once the menu shows, as "click.txt" holds
// it after the pointer's move there.
constexpr int kSampleTitleClickFrame = 70;
// The first frame that shows the narrator's page that click leads to whole: every character and
// the click-wait icon. (Later frames never settle: the icon keeps moving.)
constexpr int kSampleTitlePageFrame = 108;

// The sample title the build made once with demo/build.sh (demo-title beside the running
// program), copied into `folder`; throws std::runtime_error when the build has not made it.
void CopyBuiltSampleTitle(const std::filesystem::path& folder);
// The sounds that title was made from (demo/make_sounds.sh, demo-sounds beside the program).
std::filesystem::path BuiltSampleSounds();

// The sample title of demo/ as the build made it, in a folder of its own: "title", private
// registry, runtime and data folders, and "click.txt", scripted input that starts the story.
class SampleTitleFolder {
 public:
  // Throws std::runtime_error when the title cannot be built.
  SampleTitleFolder();

  const std::filesystem::path& Root() const { return root_.Path(); }
  std::filesystem::path FontSet() const { return Root() / "title" / "_FONTSET.ZLK"; }
  // The whole environment of a run.
  const std::vector<std::string>& Environment() const { return environment_; }
  // zolt of the build folder.
  static std::filesystem::path Zolt();

 private:
  TempDir root_;
  std::vector<std::string> environment_;
};
