/*
 * Holds the usage text and the two structures that ParseCommandLine fills from the arguments. A
 * CommandLine starts with every switch off, no frame limit, no shots, no audio file and the
 * current folder as the title, and the parser changes only what the arguments name. Each --shot
 * adds a FrameShot, and the headless-only options gather as settings text in the form the headless
 * backend takes. The usage text explains to the user the options the parser accepts.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kUsage =
    "usage: zolt [options] [TITLE_DIR]\n"
    "Plays the title in TITLE_DIR (default: the current folder).\n"
    "  --headless         no window or sound device; virtual clock\n"
    "  --author           say each script error and missing picture, sound or script once\n"
    "                     on stderr with its script and line (always on with --headless,\n"
    "                     and while the registry's ZT_LOG_ERR is 1)\n"
    "  --frames N         end after N frames with an orderly shut-down\n"
    "  --input FILE       scripted input (headless)\n"
    "  --shot N:PATH      write the picture of frame N as PNG; N = 0: the last\n"
    "                     picture shown before the first frame (repeatable)\n"
    "  --refresh HZ       refresh rate of the headless display\n"
    "  --audio-out PATH   write the headless mix as WAV\n"
    "  --headless-setting NAME=VALUE\n"
    "                     a setting of the headless machine: desktop=WxH, work-area=WxH,\n"
    "                     modes=WxHxBITS,..., fail=graph-mode,graph-mode:WxH,window-mode,\n"
    "                     library-start,sound-start,close@FRAME,device-reset@FRAME,\n"
    "                     graphs-lost@FRAME (graph-mode:WxH fails that size only;\n"
    "                     a device reset loses every graph in that frame and rebuilds them;\n"
    "                     graphs-lost loses them without telling the game),\n"
    "                     date=YYYY-MM-DDTHH:MM:SS (the date at the start,\n"
    "                     2000-01-01T00:00:00 unless set) (repeatable)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "Frames (of --frames, --input and --shot alike): one each time the game takes\n"
    "the window's input: a turn of its loop, a step of a picture scroll, and every\n"
    "16 ms while a message box waits for a key (the shots of those frames show the\n"
    "box). A move, a fade or a transition the game waits for runs inside one frame.\n"
    "Keys in play:\n"
    "  Enter, left click  go on; Ctrl held skips\n"
    "  right click, Esc   the system popup (or what the right-click setting chooses)\n"
    "  wheel up, PgUp     back through the text (backlog); wheel down goes on\n"
    "  Backspace          the backlog list; Space hides the message window\n"
    "  A, R               auto on or off; replay the last voice\n"
    "  S, L               quick save, quick load (on the title's quick_save_page); S only\n"
    "                     once the script has set !S1=1 (a game is in play)\n"
    "  W                  maximised window on or off\n"
    "Files:\n"
    "  saves              save/ in TITLE_DIR; when that cannot be written,\n"
    "                     $XDG_DATA_HOME/zolt/<title>/save/ (default ~/.local/share)\n"
    "  settings           save/save00.sav, and the screen mode and font in\n"
    "                     $XDG_CONFIG_HOME/zolt/registry.ini (default ~/.config/zolt/)\n";

// A frame of 0 means the last picture shown before the first frame; the path is everything after
// the first colon of N:PATH.
struct FrameShot {
  int64_t frame;
  std::string path;
};

struct CommandLine {
  // Either help or version lifts the rule that the headless-only options need --headless.
  bool help = false;
  bool version = false;
  bool headless = false;
  bool author = false;  // script errors on stderr
  // The parser accepts only counts of 0 or more, so −1 can only come from this default; "--frames
  // 0" is accepted.
  int64_t frames = -1;  // no limit
  // The shots are kept in the order given, and the same frame may appear more than once.
  std::vector<FrameShot> shots;
  // This stays empty unless --audio-out is given, which is accepted only together with --headless.
  std::string audio_out;
  // Settings of the headless machine in the form its backend takes ("refresh=60", "input=FILE").
  std::vector<std::string> headless_settings;
  // This is replaced by the single positional argument; a second one is refused.
  std::string title_dir = ".";
};

// Reads the arguments after the program name. Returns an empty text, or why they were refused.
std::string ParseCommandLine(const std::vector<std::string_view>& args, CommandLine* command);
