/*
 * Reads the :VIEW_0 common section and a view's header section of "_view" into gViewPage.
 * ReadSection walks one section's lines up to its "}" and hands each line to a reader.
 * ReadCommonKey takes view tabs, tracks and music buttons. HeaderReader takes entry positions,
 * buttons, P-keys, the page's own keys and, last, the character viewer keys. Pictures named by
 * keys are loaded as they are read, and both entry points return the line after the section for
 * the caller to continue from.
 */
#include "extras/view/view_header_reader.h"

#include <algorithm>
#include <functional>

#include "common/sjis.h"
#include "core/config/screen_extent.h"
#include "core/pictures/expected_pictures.h"
#include "extras/view/view_lines.h"
#include "extras/view/view_page.h"
#include "platform/soft_image.h"
#include "script/variables.h"

namespace {

using Lines = std::vector<std::string>;

// Visits the lines after a section line up to its "}" (a "{" line skipped).
size_t ReadSection(const Lines& lines, size_t first,
                   const std::function<void(const ViewKeyLine&)>& read) {
  for (size_t i = first; i < lines.size(); ++i) {
    // The returned index is the line after "}", where the next section or SET block begins.
    if (lines[i] == "}") return i + 1;
    if (lines[i] == "{") continue;
    read(ViewKeyLine(lines, i));
  }
  // Running off the end throws, naming the line just before first, so first must be at least 1.
  throw ViewDataError(first - 1, lines[first - 1], "the section has no closing }");
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "M" and one digit: the view it opens, else -1.
int ViewTabNumber(const std::string& key) {
  // "M3" gives 3, while "M", "M12" and "MX" give -1.
  return key.size() == 2 && IsDigit(key[1]) ? key[1] - '0' : -1;
}

// "P" and one or two digits: the page it shows (P0 counts as 1), else -1.
int PageTabNumber(const std::string& key) {
  if (key.size() < 2 || key.size() > 3 || !std::all_of(key.begin() + 1, key.end(), IsDigit)) {
    return -1;
  }
  // Only one or two digits remain here, so stoi cannot fail: "P07" gives 7.
  int page = std::stoi(key.substr(1));
  return page == 0 ? 1 : page;
}

void ReadTracks(const ViewKeyLine& line) {
  ViewCommonKeys& common = gViewPage.common;
  // Track images start at field 2, after the position, and stop at the first empty field or at
  // kViewTracks.
  common.track_position = line.Point();
  int count = 0;
  while (count < kViewTracks) {
    std::string name = line.Field(2 + count);
    if (name.empty()) break;
    common.track_images[static_cast<size_t>(count)] = LoadExpectedGraphic(name);
    ++count;
  }
  common.track_count = count + 1;
}

void ReadTrackLimit(const ViewKeyLine& line) {
  // Field 0 is the track number and field 1 the flag that unlocks it; a track stays locked while
  // that flag is clear.
  int32_t track = line.LenientNumber(0);
  if (track < 1 || track > kViewTracks) {
    ReportViewFault(line, "TR_LIMITED の曲番号が範囲外: ", std::to_string(track),
                    "TR_LIMITED tracks run 1.." + std::to_string(kViewTracks));
    return;
  }
  gViewPage.common.track_locked[static_cast<size_t>(track - 1)] =
      TestGlobalFlag(line.LenientNumber(1)) == 0;
}

void ReadCommonKey(const ViewKeyLine& line) {
  ViewPage& page = gViewPage;
  const std::string& key = line.Key();
  if (key.starts_with("M")) {
    int tab = ViewTabNumber(key);
    if (tab < 0) {
      ReportViewFault(line, ":VIEW_0 のタブのキーが不正: ", key,
                      "a key of :VIEW_0 starting with M names no view tab");
      return;
    }
    page.common.view_tabs[static_cast<size_t>(tab)] = line.Rect();
  } else if (key == "TRACKS") {
    ReadTracks(line);
  } else if (key == "TR_LIMITED") {
    ReadTrackLimit(line);
  } else if (key == "TR_PREV") {
    page.buttons[kRowTrackPrev] = line.Rect();
  } else if (key == "TR_NEXT") {
    page.buttons[kRowTrackNext] = line.Rect();
  } else if (key == "STOP") {
    page.buttons[kRowStop] = line.Rect();
  } else if (key == "PAUSE") {
    page.buttons[kRowPause] = line.Rect();
  } else if (key == "PLAY") {
    page.buttons[kRowPlay] = line.Rect();
  }
}

// The header's button keys and their rows.
int HeaderButtonRow(const std::string& key) {
  static const std::pair<const char*, int> kRows[] = {
      {"NEXT", kRowNext}, {"PREV", kRowPrev}, {"EXIT", kRowExit},        {"PAUSE", kRowPause},
      {"PLAY", kRowPlay}, {"HIDE", kRowHide}, {"BTN_SP1", kRowSpecial1}, {"BTN_SP2", kRowTrackPrev},
      {"STOP", kRowStop}, {"HELP", kRowHelp}};
  for (const auto& [name, row] : kRows) {
    if (key == name) return row;
  }
  return -1;
}

// An image with cells stacked vertically: its width and height / cells.
int LoadCellImage(const std::string& name, int cells, int32_t& width, int32_t& height) {
  int image = LoadExpectedGraphic(name);
  int w = 0;
  int h = 0;
  // A picture whose size cannot be read yields zero width and height.
  if (GetSoftImageSize(image, &w, &h) != 0) w = h = 0;
  width = w;
  // Each cell's height: a 240-pixel strip of 10 cells gives 24.
  height = h / cells;
  return image;
}

void ReadCharacters(const ViewKeyLine& line) {
  ViewCharacterKeys& chara = gViewPage.chara;
  std::array<ViewNamedCode, kViewCharacterTable> ids;
  int32_t count = ReadNamedCodes(line.Values(), std::span(ids).first(kViewCharacters));
  // Only when AXIS_BTN was read earlier is an extra entry appended after the named characters and
  // counted; AXIS_BTN after CHARA adds nothing.
  if (chara.axis_given) ids[static_cast<size_t>(count++)] = {Sjis("なし"), Sjis("なし")};
  // Every slot of the table is copied, including those past the count.
  for (size_t i = 0; i < ids.size(); ++i) chara.characters[i].id = ids[i];
  chara.character_count = count;
}

void ReadCharacterKey(const ViewKeyLine& line) {
  ViewCharacterKeys& chara = gViewPage.chara;
  const std::string& key = line.Key();
  if (key == "CHARA") {
    ReadCharacters(line);
  } else if (key == "CHR_PANEL") {
    chara.panel = line.Point();
  } else if (key == "CHR_TXT_OFS") {
    chara.text_offset = line.OnScreen(0);
  } else if (key == "CHR_DARK") {
    chara.dark_given = true;
    for (int i = 0; i < 4; ++i) chara.dark[static_cast<size_t>(i)] = line.LenientNumber(i);
  } else if (key == "AXIS_BTN") {
    chara.axis_given = true;
    for (int i = 0; i < 3; ++i) chara.axis_x[static_cast<size_t>(i)] = line.OnScreen(i);
    chara.axis_y = line.OnScreen(3);
    chara.axis_width = line.OnScreen(4);
    chara.axis_height = line.OnScreen(5);
  } else if (key == "SCROLL") {
    chara.scroll = line.Number(0);
  } else if (key == "CHR_FIX") {
    for (int i = 0; i < 4; ++i) chara.fixed[static_cast<size_t>(i)] = line.Number(i);
  } else if (key == "TEXTWIN") {
    chara.text_window = line.Rect();
  } else if (key == "SEL_Y") {
    for (int i = 0; i < 5; ++i) {
      chara.select_y[static_cast<size_t>(i)] = HoldToScreen(line.LenientNumber(i));
    }
  } else if (key == "SEL_X") {
    for (int i = 0; i < 4; ++i) chara.select_x[static_cast<size_t>(i)] = line.OnScreen(i);
  }
}

class HeaderReader {
 public:
  void Line(const ViewKeyLine& line) {
    const std::string& key = line.Key();
    // Numbered keys are tried first, then button names, then P-keys, then the rest. Because
    // buttons are matched before PageKey, PLAY, PAUSE and PREV never reach it.
    if (line.KeyStartsWithDigit()) {
      EntryPosition(line);
    } else if (int row = HeaderButtonRow(key); row >= 0) {
      gViewPage.buttons[static_cast<size_t>(row)] = line.Rect();
    } else if (!PageKey(line)) {
      OtherKey(line);
    }
  }

 private:
  void EntryPosition(const ViewKeyLine& line) {
    int32_t n = line.KeyNumber();
    // Bad entry numbers are reported only the first time within this header.
    if (n < 1 || n > kViewEntries) {
      ReportOnce(entries_reported_, "_view: 項目番号が範囲外: ", line.Key(),
                 "entry numbers run 1.." + std::to_string(kViewEntries));
      return;
    }
    gViewPage.entry_positions[static_cast<size_t>(n - 1)] = line.Point();
    // The entry count is the highest number read, gaps included: keys 1 and 5 give 5.
    gViewPage.entry_count = std::max(gViewPage.entry_count, n);
  }

  // The keys beginning with P: the named ones, then the page tabs. False for a key without P.
  static bool PageKey(const ViewKeyLine& line) {
    ViewPage& page = gViewPage;
    const std::string& key = line.Key();
    if (!key.starts_with("P")) return false;
    if (key == "PLATE") {
      page.plate = LoadExpectedGraphic(line.Values());
    } else if (key == "PLATE2") {
      page.plate2 = LoadExpectedGraphic(line.Values());
    } else if (key == "PER_NUM") {
      ReadPercentImage(line.Values());
    } else if (key == "PER_POS") {
      page.percent_position = line.Point();
    } else if (key == "PER_MPOS") {
      page.total_position = line.Point();
    } else if (int tab = PageTabNumber(key); tab >= 1 && tab <= kViewPageTabs) {
      page.page_tabs[static_cast<size_t>(tab - 1)] = line.Rect();
    } else {
      ReportViewFault(line, "ページタブのキーが不正: ", key, "the key names no page tab");
    }
    return true;
  }

  static void ReadPercentImage(const std::string& name) {
    ViewPage& page = gViewPage;
    page.percent_name = name;
    // The name "100" loads no strip, and DrawCounts then draws nothing.
    if (name != "100")
      page.digit_strip = LoadCellImage(name, 10, page.digit_width, page.digit_height);
  }

  void OtherKey(const ViewKeyLine& line) {
    ViewPage& page = gViewPage;
    const std::string& key = line.Key();
    if (key == "TYPE") {
      page.type = line.Number(0);
      // TYPE resets variant_start, so a GRA read before TYPE loses its effect.
      page.variant_start = 0;
    } else if (key == "GRA") {
      page.header_gra = line.Values();
      // For the gallery-to-list types, GRA makes entries count their variants from field 1 instead
      // of 0.
      if (page.type >= kViewGallery && page.type <= kViewList) page.variant_start = 1;
    } else if (key == "SET") {
      ReadSetCount(line.WholeNumber());
    } else if (key == "MUSIC") {
      page.music = line.WholeNumber();
    } else if (key == "THM_SIZE") {
      page.thumb_width = line.OnScreen(0);
      page.thumb_height = line.OnScreen(1);
    } else if (key == "CAPTION") {
      // The further two values are read, not used.
      page.caption_position = line.Point();
      line.Point(2);
    } else if (key == "CAP_FONTSIZE") {
      page.caption_font_size = HoldTextSize(line.Number(0));
    } else if (key == "SABUN_TYPE") {
      page.count_type = line.WholeNumber();
      // SABUN_TYPE clears the font size, so SABUN_FONTSIZE must come after it to hold.
      page.count_font_size = 0;
    } else if (key == "SABUN_FONTSIZE") {
      page.count_font_size = HoldTextSize(line.WholeNumber());
    } else if (key == "SABUN_FONT") {
      page.count_font =
          LoadCellImage(line.Values(), 11, page.count_glyph_width, page.count_glyph_height);
    } else if (key == "SABUN_POS") {
      page.count_offset = line.Point();
    } else if (key == "LOOP") {
      page.loop = line.Number(0);
    } else if (key == "FADETYPE") {
      page.fade_type = line.Number(0);
    } else {
      // Keys of no other kind are tried as character viewer keys; ones unknown there too are
      // ignored.
      ReadCharacterKey(line);
    }
  }

  void ReadSetCount(int32_t count) {
    if (count > kViewSets) {
      ReportViewFault("_view: SET が40を超えた: ", std::to_string(count),
                      "at most " + std::to_string(kViewSets) + " sets; the rest are left out");
      // A count above kViewSets is cut to kViewSets with a report, and a negative count becomes 0.
      count = kViewSets;
    }
    gViewPage.set_count = std::max(count, 0);
  }

  static void ReportOnce(bool& reported, const std::string& utf8, const std::string& text,
                         const std::string& gloss) {
    if (reported) return;
    reported = true;
    ReportViewFault(utf8, text, gloss);
  }

  bool entries_reported_ = false;
};

// Type 4: the header GRA is up to 30 background name,code pairs.
void ReadBackgrounds() {
  ViewPage& page = gViewPage;
  page.chara.background_count = ReadNamedCodes(page.header_gra, page.chara.backgrounds);
}

}  // namespace

size_t ReadViewCommonKeys(const Lines& lines, size_t first) {
  return ReadSection(lines, first, ReadCommonKey);
}

size_t ReadViewHeader(const Lines& lines, size_t first) {
  HeaderReader reader;
  size_t next =
      ReadSection(lines, first, [&reader](const ViewKeyLine& line) { reader.Line(line); });
  // Backgrounds are read only after the whole header, because TYPE and GRA may come in either
  // order.
  if (gViewPage.type == kViewCharacterViewer) ReadBackgrounds();
  return next;
}
