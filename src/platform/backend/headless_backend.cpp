/*
 * Turns NAME=VALUE settings into HeadlessOptions and runs a windowless backend from them. Its
 * clock is a microsecond counter that moves only in Sleep and Present, and its frame counter moves
 * only in PumpEvents. Each pump applies the scripted input events whose frame has come and fires
 * the configured failures at their frames. A setting error comes back as a message, and an empty
 * string means success.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/back_buffer.h"
#include "platform/graph.h"
#include "platform/input_state.h"
#include "platform/window.h"

namespace {

constexpr uint64_t kMicrosPerSecond = 1'000'000;

// Splits at every separator and keeps empty pieces: "a,,b" gives three parts and "" gives one
// empty part, so callers must reject empty pieces themselves.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

// Accepts only text that is wholly a decimal int64_t: a leading minus passes, but a plus sign,
// spaces or trailing characters fail, e.g. "12x" stops at 'x' and is refused.
bool ParseInt(std::string_view text, int64_t* value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// `first` is the lowest frame allowed: 0 for close@ and 1 for the reset and loss failures.
bool ParseFrame(std::string_view text, int64_t first, int64_t* frame) {
  return ParseInt(text, frame) && *frame >= first;
}

// "WxH" or, with `bits`, "WxHxBITS"; every number positive.
bool ParseSize(std::string_view text, ScreenSize* size, int* bits = nullptr) {
  // The part count must match exactly: "640x480x16" fails without `bits`, and "640x480" fails with
  // it.
  std::vector<std::string_view> parts = SplitAt(text, 'x');
  if (parts.size() != (bits ? 3u : 2u)) return false;
  int64_t numbers[3] = {};
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each number must lie in 1..65535, so zero, negative or overlong sizes fail before anything
    // is written.
    if (!ParseInt(parts[i], &numbers[i]) || numbers[i] <= 0 || numbers[i] > 65535) return false;
  }
  *size = {static_cast<int>(numbers[0]), static_cast<int>(numbers[1])};
  if (bits) *bits = static_cast<int>(numbers[2]);
  return true;
}

// Applies comma-separated failure names in turn. The first bad name stops parsing and returns its
// message, but the names before it stay applied. Each substr offset is the length of its prefix,
// e.g. 11 for "graph-mode:".
std::string ApplyFailures(std::string_view names, HeadlessFailures& failures) {
  for (std::string_view name : SplitAt(names, ',')) {
    // "graph-mode" alone fails every mode change, while "graph-mode:WxH" fails only that size and
    // may be given several times.
    if (name == "graph-mode") {
      failures.graph_mode = true;
    } else if (name.starts_with("graph-mode:")) {
      ScreenSize size;
      if (!ParseSize(name.substr(11), &size)) return "graph-mode: needs WIDTHxHEIGHT";
      failures.graph_mode_sizes.push_back(size);
    } else if (name == "window-mode") {
      failures.window_mode = true;
    } else if (name == "library-start") {
      failures.library_start = true;
    } else if (name == "sound-start") {
      failures.sound_start = true;
    } else if (name.starts_with("missing-library:") && name.size() > 16) {
      failures.missing_libraries.emplace_back(name.substr(16));
    } else if (name.starts_with("close@")) {
      if (!ParseFrame(name.substr(6), 0, &failures.close_at_frame))
        return "close@ needs a frame number";
    } else if (name.starts_with("device-reset@")) {
      if (!ParseFrame(name.substr(13), 1, &failures.device_reset_at_frame))
        return "device-reset@ needs a frame number from 1";
    } else if (name.starts_with("graphs-lost@")) {
      if (!ParseFrame(name.substr(12), 1, &failures.graphs_lost_at_frame))
        return "graphs-lost@ needs a frame number from 1";
    } else {
      return "unknown failure \"" + std::string(name) + "\"";
    }
  }
  return {};
}

// "YYYY-MM-DDTHH:MM:SS", a real date and time of day.
bool ParseDate(std::string_view text, DateData* date) {
  // Separators are checked at fixed offsets first, so a single-digit month or day fails on length
  // before any number is read.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return false;
  int64_t fields[6];
  const size_t starts[6] = {0, 5, 8, 11, 14, 17};
  for (int i = 0; i < 6; ++i) {
    size_t width = i == 0 ? 4 : 2;
    // A two-character slot such as "-5" parses as a negative number, and the check against zero
    // refuses it.
    if (!ParseInt(text.substr(starts[i], width), &fields[i]) || fields[i] < 0) return false;
  }
  using namespace std::chrono;
  year_month_day day{year(static_cast<int>(fields[0])), month(static_cast<unsigned>(fields[1])),
                     std::chrono::day(static_cast<unsigned>(fields[2]))};
  // day.ok() refuses days the month lacks, such as the 31st of a 30-day month or a 29th of
  // February outside leap years. Year 0 is refused separately, and seconds stop at 59.
  if (fields[0] < 1 || !day.ok() || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
    return false;
  *date = {static_cast<int>(fields[0]), static_cast<int>(fields[1]), static_cast<int>(fields[2]),
           static_cast<int>(fields[3]), static_cast<int>(fields[4]), static_cast<int>(fields[5])};
  return true;
}

// Reads the whole file in binary and parses it with ParseScriptedInput. An error is prefixed with
// the path, and `events` is replaced only when parsing succeeds.
std::string LoadInput(const std::string& path, std::vector<ScriptedEvent>& events) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot read the input file " + path;
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<std::vector<ScriptedEvent>> parsed = ParseScriptedInput(text.str(), &error);
  if (!parsed) return path + ": " + error;
  events = std::move(*parsed);
  return {};
}

}  // namespace

// Splits at the first '=', so a value may itself contain '='. An empty name reaches the
// unknown-setting message.
std::string ApplyHeadlessSetting(std::string_view setting, HeadlessOptions& options) {
  size_t equals = setting.find('=');
  if (equals == std::string_view::npos) return "a setting is NAME=VALUE";
  std::string_view name = setting.substr(0, equals);
  std::string_view value = setting.substr(equals + 1);
  if (name == "refresh") {
    int64_t rate;
    // 0 and 1 are accepted here but paced as 60 Hz by Present.
    if (!ParseInt(value, &rate) || rate < 0 || rate > 1000) return "refresh is 0..1000 Hz";
    options.refresh_rate = static_cast<int>(rate);
  } else if (name == "input") {
    return LoadInput(std::string(value), options.input);
  } else if (name == "desktop") {
    if (!ParseSize(value, &options.desktop)) return "desktop is WIDTHxHEIGHT";
  } else if (name == "work-area") {
    if (!ParseSize(value, &options.work_area)) return "work-area is WIDTHxHEIGHT";
  } else if (name == "modes") {
    // The list is rebuilt from this value alone, and every entry needs all three numbers.
    options.modes.clear();
    for (std::string_view mode : SplitAt(value, ',')) {
      DisplayMode parsed;
      ScreenSize size;
      if (!ParseSize(mode, &size, &parsed.bits)) return "modes are WIDTHxHEIGHTxBITS,...";
      parsed.width = size.width;
      parsed.height = size.height;
      options.modes.push_back(parsed);
    }
  } else if (name == "fail") {
    return ApplyFailures(value, options.failures);
  } else if (name == "date") {
    if (!ParseDate(value, &options.start_date)) return "date is YYYY-MM-DDTHH:MM:SS";
  } else {
    return "unknown setting \"" + std::string(name) + "\"";
  }
  return {};
}

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

// The library-start failure refuses to start. Otherwise scripted events already due at the current
// frame are applied before the first pump.
bool HeadlessBackend::Start(const WindowSettings& settings) {
  if (options_.failures.library_start) return false;
  scale_ = settings.scale;
  ApplyDueEvents();
  return true;
}

bool HeadlessBackend::LibraryMissing(std::string_view library) {
  return std::ranges::find(options_.failures.missing_libraries, library) !=
         options_.failures.missing_libraries.end();
}

// The start date plus the whole seconds of simulated time, with chrono carrying over day, month
// and year. A start of 23:59:30 with 45 s elapsed gives 00:00:15 of the next day.
DateData HeadlessBackend::DateTime() {
  using namespace std::chrono;
  const DateData& start = options_.start_date;
  sys_seconds now = sys_days(year(start.Year) / start.Mon / start.Day) + hours(start.Hour) +
                    minutes(start.Min) + seconds(start.Sec) +
                    seconds(static_cast<int64_t>(now_us_ / kMicrosPerSecond));
  sys_days today = floor<days>(now);
  year_month_day date(today);
  hh_mm_ss time(now - today);
  return {static_cast<int>(date.year()),
          static_cast<int>(unsigned(date.month())),
          static_cast<int>(unsigned(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

void HeadlessBackend::Sleep(int milliseconds) {
  // Zero or negative requests are ignored, so simulated time never goes back.
  if (milliseconds > 0) now_us_ += static_cast<uint64_t>(milliseconds) * 1000;
}

void HeadlessBackend::Present() {
  // The frame is composed as a window's present would compose it.
  GetBackBufferView();
  // Retrace k falls at k / rate seconds; move to the first one after now.
  uint64_t rate = options_.refresh_rate > 1 ? static_cast<uint64_t>(options_.refresh_rate) : 60;
  // Example at 60 Hz with now_us_ 20,000: 20,000*60/1e6 is 1, so next is 2. The next line rounds
  // 2e6/60 up to 33,334, and at that time the quotient is exactly 2 again, so the following
  // present moves on to retrace 3. A present exactly on a retrace still advances one full period.
  uint64_t next = now_us_ * rate / kMicrosPerSecond + 1;
  now_us_ = (next * kMicrosPerSecond + rate - 1) / rate;
  if (present_hook_) present_hook_();
}

bool HeadlessBackend::PumpEvents() {
  if (closed_) return false;
  const HeadlessFailures& failures = options_.failures;
  // Checked before the frame moves, so close@0 ends the run on the first pump. A close script
  // event applied on an earlier pump takes effect here, and releasing all input leaves nothing
  // held after the close. Once closed, every later pump returns false.
  if (close_pending_ || (failures.close_at_frame >= 0 && frame_ >= failures.close_at_frame)) {
    closed_ = true;
    InputReleaseAll();
    return false;
  }
  ++frame_;
  ApplyDueEvents();
  LoseGraphsWhenDue();
  return true;
}

// A device reset rebuilds the graphs and then runs the restore callback. A graphs-lost failure
// only rebuilds them.
void HeadlessBackend::LoseGraphsWhenDue() const {
  const HeadlessFailures& failures = options_.failures;
  bool reset = frame_ == failures.device_reset_at_frame;
  if (reset || frame_ == failures.graphs_lost_at_frame) InitGraph();
  if (reset) RunRestoreGraphCallback();
}

// True while scripted events remain, a close is pending, or a configured close frame has not yet
// passed.
bool HeadlessBackend::InputMayArrive() {
  return !closed_ && (next_event_ < options_.input.size() || close_pending_ ||
                      options_.failures.close_at_frame >= frame_);
}

bool HeadlessBackend::ApplyGraphMode(const WindowSettings& settings) {
  const HeadlessFailures& failures = options_.failures;
  if (failures.graph_mode) return false;
  for (ScreenSize size : failures.graph_mode_sizes) {
    if (size.width == settings.graph_width && size.height == settings.graph_height) return false;
  }
  return true;
}

bool HeadlessBackend::ApplyWindowMode(const WindowSettings& settings) {
  // Only a request for a non-windowed mode can fail.
  return settings.windowed || !options_.failures.window_mode;
}

void HeadlessBackend::ShowMessage(const std::string& utf8) {
  std::fprintf(stderr, "zolt: %s\n", utf8.c_str());
}

// Records the address instead of opening anything, and always reports success.
bool HeadlessBackend::OpenAddress(const std::string& address) {
  opened_.push_back(address);
  return true;
}

void HeadlessBackend::ApplyDueEvents() {
  using Kind = ScriptedEvent::Kind;
  // next_event_ persists between calls, so each event is applied once. The loop stops at the first
  // event with a later frame, which relies on the script being in frame order. A resize changes
  // the scale, and a close is only marked here and acted on by the next pump. Any other event is
  // delivered, and a refused delivery is reported on stderr while the script goes on.
  for (; next_event_ < options_.input.size(); ++next_event_) {
    const ScriptedEvent& event = options_.input[next_event_];
    if (event.frame > frame_) break;
    if (event.kind == Kind::kResize) {
      scale_ = event.scale;
    } else if (event.kind == Kind::kClose) {
      close_pending_ = true;
    } else if (!DeliverScriptedEvent(event)) {
      std::fprintf(stderr, "zolt: frame %lld: no enabled menu item \"%s\"\n",
                   static_cast<long long>(frame_), event.text.c_str());
    }
  }
}

// dynamic_cast yields nullptr when the current backend is not a HeadlessBackend.
HeadlessBackend* CurrentHeadlessBackend() {
  return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}
