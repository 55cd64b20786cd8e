#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "usage: zolt [options] [TITLE_DIR]\n"
    "Plays the title in TITLE_DIR (default: the current folder).\n"
    "  --headless         no window or sound device; virtual clock\n"
    "  --frames N         end after N frames with an orderly shut-down\n"
    "  --input FILE       scripted input (headless)\n"
    "  --shot N:PATH      write the picture after frame N as PNG (repeatable)\n"
    "  --refresh HZ       refresh rate of the headless display\n"
    "  --audio-out PATH   write the headless mix as WAV\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zolt %s\n", ZOLT_VERSION);
      return 0;
    }
  }
  std::fputs("zolt: playing a title is not available in this build yet\n", stderr);
  return 1;
}
