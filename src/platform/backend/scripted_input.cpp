/*
 * Turns a text script of input lines into a list of ScriptedEvent records, and later feeds each
 * record into the same input calls the real window makes. Each line that is not blank or a #
 * comment starts with a frame number and a verb. ReadArguments fills one event from the rest of
 * the line, and for click and key it also makes the matching release one frame later. Parsing
 * stops at the first bad line and reports that line's number. Otherwise the events are stably
 * sorted by frame, and DeliverScriptedEvent hands them on one at a time.
 */
#include "platform/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/key_input.h"
#include "platform/window_menu.h"

namespace {

using Kind = ScriptedEvent::Kind;

// Reads one line from the front. Each call removes what it read, so successive calls take the
// arguments left to right.
struct LineReader {
  std::string_view rest;

  // Skips blanks, then returns the run up to the next blank. For example, "  12 move" gives "12",
  // then "move", then an empty view once nothing is left.
  std::string_view Word() {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) start = rest.size();
    size_t end = std::min(rest.find_first_of(" \t", start), rest.size());
    std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
  }

  // Everything after the next blank, up to the end of the line, without trailing blanks.
  std::string_view Tail() {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::string_view tail = rest.substr(start);
    // The tail holds at least one non-blank, so find_last_not_of always finds one; "Left Shift  "
    // loses its last two characters.
    tail.remove_suffix(tail.size() - (tail.find_last_not_of(" \t") + 1));
    // The tail uses up the line, so a later AtEnd check succeeds.
    rest = {};
    return tail;
  }

  // The whole word must parse: "12x" fails because parsing stops at x, an empty word fails, and a
  // value out of range fails through from_chars' error.
  template <typename T>
  bool Number(T* value) {
    std::string_view word = Word();
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
  }

  // This consumes a word, so it is only used as the last check on a line.
  bool AtEnd() { return Word().empty(); }
};

// Reads the arguments of one verb into `event`; an extra event (the release of a click or a key)
// goes to `release`. Returns the reason when the arguments do not fit.
std::string ReadArguments(std::string_view verb, LineReader& line, ScriptedEvent& event,
                          std::optional<ScriptedEvent>& release) {
  if (verb == "move") {
    event.kind = Kind::kMove;
    if (!line.Number(&event.x) || !line.Number(&event.y)) return "move needs X Y";
  } else if (verb == "press" || verb == "release" || verb == "click") {
    event.kind = Kind::kButton;
    std::string_view button = line.Word();
    event.button_bit = button == "left" ? 1 : button == "right" ? 2 : 0;
    if (event.button_bit == 0) return "the button is left or right";
    if (!line.Number(&event.x) || !line.Number(&event.y)) return std::string(verb) + " needs X Y";
    event.down = verb != "release";
    // The release starts as a copy of the press; its frame and down flag are set after all checks
    // pass.
    if (verb == "click") release = event;
  } else if (verb == "wheel") {
    event.kind = Kind::kWheel;
    if (!line.Number(&event.amount)) return "wheel needs a number of notches";
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    event.kind = Kind::kKey;
    event.text = std::string(line.Tail());
    // amount holds the key code for key events; a code of 0 means the name is unknown.
    event.amount = KeyCodeFromName(event.text);
    if (event.amount == 0) return "unknown key name \"" + event.text + "\"";
    event.down = verb != "keyup";
    if (verb == "key") release = event;
  } else if (verb == "text" || verb == "drop" || verb == "menu") {
    event.kind = verb == "text" ? Kind::kText : verb == "drop" ? Kind::kDrop : Kind::kMenu;
    event.text = std::string(line.Tail());
    if (event.text.empty()) return std::string(verb) + " needs an argument";
  } else if (verb == "focus") {
    event.kind = Kind::kFocus;
    std::string_view state = line.Word();
    if (state != "on" && state != "off") return "focus is on or off";
    event.down = state == "on";
  } else if (verb == "resize") {
    event.kind = Kind::kResize;
    // The negated comparison also rejects NaN, which from_chars can parse.
    if (!line.Number(&event.scale) || !(event.scale > 0.0)) return "resize needs a factor above 0";
  } else if (verb == "close") {
    event.kind = Kind::kClose;
  } else {
    return "unknown verb \"" + std::string(verb) + "\"";
  }
  if (!line.AtEnd()) return "too many arguments";
  // A release at frame + 1 would overflow int64_t.
  if (release && event.frame == std::numeric_limits<int64_t>::max())
    return std::string(verb) + " releases a frame later, past the last frame";
  if (release) {
    release->frame = event.frame + 1;
    release->down = false;
  }
  return {};
}

}  // namespace

std::optional<std::vector<ScriptedEvent>> ParseScriptedInput(std::string_view text,
                                                             std::string* error) {
  std::vector<ScriptedEvent> events;
  int line_number = 0;
  while (!text.empty()) {
    // find returns npos on the last line when no newline follows; min caps it at the text's end.
    size_t end = std::min(text.find('\n'), text.size());
    LineReader line{text.substr(0, end)};
    // Accepts CRLF line ends.
    if (line.rest.ends_with('\r')) line.rest.remove_suffix(1);
    // Steps past the newline; min keeps the step in range when the last line has none.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    size_t first = line.rest.find_first_not_of(" \t");
    // Blank and comment lines are skipped but still counted, so reported line numbers match the
    // file.
    if (first == std::string_view::npos || line.rest[first] == '#') continue;

    ScriptedEvent event;
    std::optional<ScriptedEvent> release;
    std::string why;
    if (!line.Number(&event.frame) || event.frame < 0) {
      why = "the line does not start with a frame number";
    } else {
      why = ReadArguments(line.Word(), line, event, release);
    }
    if (!why.empty()) {
      *error = "line " + std::to_string(line_number) + ": " + why;
      return std::nullopt;
    }
    events.push_back(event);
    if (release) events.push_back(*release);
  }
  // The sort is stable, so events in the same frame keep script order; a click's release at frame
  // 6 joins the frame-6 events in the place where it was read.
  std::stable_sort(
      events.begin(), events.end(),
      [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return events;
}

bool DeliverScriptedEvent(const ScriptedEvent& event) {
  // Returns false only when a menu item cannot be chosen by its label; resize and close make no
  // input call here.
  switch (event.kind) {
    case Kind::kMove:
      InputMouseMoved(event.x, event.y);
      break;
    case Kind::kButton:
      // Moves the pointer first, so the button acts at the script's position.
      InputMouseMoved(event.x, event.y);
      InputMouseButton(event.button_bit, event.down);
      break;
    case Kind::kWheel:
      InputWheel(event.amount);
      break;
    case Kind::kKey:
      InputKey(event.amount, event.down);
      break;
    case Kind::kText:
      KeyInputText(event.text);
      break;
    case Kind::kDrop:
      InputDrop(event.text);
      break;
    case Kind::kMenu:
      return ChooseMenuItemByLabel(event.text);
    case Kind::kFocus:
      InputFocus(event.down);
      break;
    case Kind::kResize:
    case Kind::kClose:
      break;
  }
  return true;
}
