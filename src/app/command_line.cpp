/*
 * Reads the program's arguments from left to right into a CommandLine, and the first problem ends
 * the parse. Options that take a value consume the next argument through a small lambda, so that
 * value is never read as an option itself. The first refusal returns its message at once, and the
 * CommandLine is left partly filled. The options that only make sense headless just raise a flag,
 * which is checked after the loop. That check is waived when --help or --version is given.
 */
#include "app/command_line.h"

#include <charconv>

namespace {

// The whole text must be digits: from_chars takes no '+' or spaces, so "5x", " 5" and "" are
// refused. "-3" parses but fails the final test.
bool ParseCount(std::string_view text, int64_t* value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && stop == end && *value >= 0;
}

// "N:PATH".
bool ParseShot(std::string_view text, FrameShot* shot) {
  // The split is at the first colon, so the path may hold colons of its own: "30:C:/a.png" gives
  // frame 30 and path "C:/a.png". An empty path is refused here, and an empty count is refused by
  // ParseCount.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return false;
  shot->path = std::string(text.substr(colon + 1));
  return ParseCount(text.substr(0, colon), &shot->frame);
}

}  // namespace

std::string ParseCommandLine(const std::vector<std::string_view>& args, CommandLine* command) {
  bool title_given = false;
  bool needs_headless = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Moves i past the value it returns; at the last argument it returns false, and the caller
    // turns that into a message.
    auto value = [&](std::string_view* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string_view text;
    if (arg == "--help") {
      command->help = true;
    } else if (arg == "--version") {
      command->version = true;
    } else if (arg == "--headless") {
      command->headless = true;
    } else if (arg == "--author") {
      command->author = true;
    } else if (arg == "--frames") {
      if (!value(&text) || !ParseCount(text, &command->frames)) return "--frames takes a count";
    } else if (arg == "--shot") {
      FrameShot shot;
      if (!value(&text) || !ParseShot(text, &shot)) return "--shot takes N:PATH";
      command->shots.push_back(shot);
    } else if (arg == "--input" || arg == "--refresh") {
      if (!value(&text)) return std::string(arg) + " takes a value";
      // Drops the two dashes, so "--refresh 60" is stored as "refresh=60".
      command->headless_settings.push_back(std::string(arg.substr(2)) + "=" + std::string(text));
      needs_headless = true;
    } else if (arg == "--headless-setting") {
      if (!value(&text)) return "--headless-setting takes NAME=VALUE";
      command->headless_settings.emplace_back(text);
      needs_headless = true;
    } else if (arg == "--audio-out") {
      if (!value(&text)) return "--audio-out takes a path";
      command->audio_out = std::string(text);
      needs_headless = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return "unknown option " + std::string(arg);
    } else if (title_given) {
      return "only one TITLE_DIR";
    } else {
      command->title_dir = std::string(arg);
      title_given = true;
    }
  }
  // This runs after the whole loop, so the order of the options does not matter.
  if (needs_headless && !command->headless && !command->help && !command->version) {
    return "--input, --refresh, --audio-out and --headless-setting need --headless";
  }
  return {};
}
