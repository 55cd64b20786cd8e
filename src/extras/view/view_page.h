#pragma once

#include <array>
#include <cstdint>
#include <string>

// The extras page as read from "_view": the keys common to every page, the open view's header and
// its SET blocks. Capacities are the definition file's.

inline constexpr int kViewMemorySize = 10;  // page memory of views 0..9
inline constexpr int kMaxView = 9;
inline constexpr int kViewSets = 40;
inline constexpr int kViewEntries = 50;
inline constexpr int kViewButtonRows = 20;
inline constexpr int kViewTabs = 10;
inline constexpr int kViewPageTabs = 40;
inline constexpr int kViewTracks = 20;
inline constexpr int kViewVariantFields = 500;
inline constexpr int kViewCharacters = 40;
inline constexpr int kViewCharacterParts = 30;  // bodies, faces and backgrounds
// CHARA and the "なし" that AXIS_BTN appends after it.
inline constexpr int kViewCharacterTable = kViewCharacters + 1;

// Page types (TYPE).
inline constexpr int32_t kViewGallery = 0;
inline constexpr int32_t kViewReplay = 1;
inline constexpr int32_t kViewList = 2;
inline constexpr int32_t kViewMusicRoom = 3;
inline constexpr int32_t kViewCharacterViewer = 4;

// Button rows; a row's hit code is 51 + row. BTN_SP2 shares row 7 with TR_PREV.
enum ViewButtonRow : int {
  kRowNext = 0,
  kRowPrev = 1,
  kRowExit = 2,
  kRowPause = 3,
  kRowPlay = 4,
  kRowHide = 5,
  kRowSpecial1 = 6,
  kRowTrackPrev = 7,
  kRowTrackNext = 8,
  kRowStop = 9,
  kRowHelp = 10,
};

// Only statuses 2 and 3 answer the pointer.
enum EntryStatus : int32_t {
  kEntryNone = 0,
  kEntryLocked = 1,    // gallery: nothing seen; replay: flag clear
  kEntryOpen = 2,      // gallery: partly seen; list: listed; music room: playable
  kEntryComplete = 3,  // gallery: every variant seen; replay: flag set
};

// Half-open x1 <= x < x2, y1 <= y < y2; x1 = -1 is unset and never hits.
struct ViewRect {
  int32_t x1 = -1;
  int32_t y1 = -1;
  int32_t x2 = -1;
  int32_t y2 = -1;

  bool IsSet() const { return x1 >= 0; }
  bool Contains(int32_t x, int32_t y) const {
    return IsSet() && x >= x1 && x < x2 && y >= y1 && y < y2;
  }
};

struct ViewPoint {
  int32_t x = -1;
  int32_t y = -1;

  bool IsSet() const { return x >= 0; }
};

// One entry of one SET block.
struct ViewEntry {
  EntryStatus status = kEntryNone;
  std::string value;      // gallery: the text after ":"; replay: the script; list: the text
  std::string caption;    // replay
  std::string thumbnail;  // gallery: field 0 without marks; replay: field 3
  int32_t seen_count = 0;
  int32_t variant_count = 0;
};

// One page (set) of a view.
struct SetBlock {
  std::string gra;  // base, lit, lit2 of this set; empty when the block gives none
  std::array<ViewEntry, kViewEntries> entries{};
};

// The keys of ":VIEW_0"; the PAUSE, PLAY, STOP, TR_PREV and TR_NEXT rectangles go to the page's
// button rows, where a page header may replace them.
struct ViewCommonKeys {
  std::array<ViewRect, kViewTabs> view_tabs{};  // M0..M9
  // The music selector: track t (1-based) is index t - 1.
  ViewPoint track_position;
  std::array<int, kViewTracks> track_images{};  // soft images, -1 none
  std::array<int, kViewTracks> track_graphs{};  // -1 none
  std::array<bool, kViewTracks> track_locked{};
  int32_t track_count = 0;  // images + 1; 0 without TRACKS

  ViewCommonKeys() {
    track_images.fill(-1);
    track_graphs.fill(-1);
  }
};

struct ViewNamedCode {
  std::string name;
  std::string code;
};

struct ViewCharacter {
  ViewNamedCode id;  // from CHARA
  std::array<ViewNamedCode, kViewCharacterParts> bodies{};
  int32_t body_count = 0;
  std::array<ViewNamedCode, kViewCharacterParts> faces{};
  int32_t face_count = 0;
};

// The character viewer's keys (type 4); the viewer itself reads them.
struct ViewCharacterKeys {
  std::array<ViewCharacter, kViewCharacterTable> characters{};
  int32_t character_count = 0;
  std::array<ViewNamedCode, kViewCharacterParts> backgrounds{};  // header GRA pairs
  int32_t background_count = 0;
  ViewPoint panel;                // CHR_PANEL
  int32_t text_offset = 0;        // CHR_TXT_OFS
  bool dark_given = false;        // CHR_DARK
  std::array<int32_t, 4> dark{};  // r, g, b, a
  bool axis_given = false;        // AXIS_BTN
  std::array<int32_t, 3> axis_x{};
  int32_t axis_y = 0;
  int32_t axis_width = 0;
  int32_t axis_height = 0;
  int32_t scroll = 0;                 // SCROLL: tall-panel mode
  std::array<int32_t, 4> fixed{};     // CHR_FIX: character, body, face, background
  ViewRect text_window;               // TEXTWIN
  std::array<int32_t, 5> select_y{};  // SEL_Y: four rows and their height
  std::array<int32_t, 4> select_x{};  // SEL_X: left, label, right, arrow width
};

struct ViewPage {
  int32_t view = 0;
  int32_t last_view = 0;                               // 0 before any
  std::array<int32_t, kViewMemorySize> page_memory{};  // current set per view, for the run
  int32_t current_set = 0;

  int32_t type = kViewGallery;
  int32_t set_count = 0;
  int32_t music = 0;
  int32_t loop = 0;
  int32_t fade_type = 0;
  int32_t variant_start = 0;  // 1 with GRA in the header of a type 0..2 page
  std::string header_gra;
  std::array<ViewPoint, kViewEntries> entry_positions{};
  int32_t entry_count = 0;
  std::array<SetBlock, kViewSets> sets{};
  int32_t total = 0;
  int32_t seen = 0;

  std::array<ViewRect, kViewButtonRows> buttons{};
  std::array<ViewRect, kViewPageTabs> page_tabs{};  // P1..P40
  ViewCommonKeys common;

  int32_t thumb_width = 0;  // THM_SIZE
  int32_t thumb_height = 0;
  ViewPoint caption_position{0, 0};  // CAPTION; x = 0 shows none
  int32_t caption_font_size = 0;
  std::string percent_name;  // PER_NUM
  ViewPoint percent_position;
  ViewPoint total_position;  // PER_MPOS
  int32_t count_type = 0;    // SABUN_TYPE
  int32_t count_font_size = 0;
  ViewPoint count_offset{0, 0};  // SABUN_POS

  // Images the header names (soft images, -1 none) and their cell sizes.
  int plate = -1;
  int plate2 = -1;
  int digit_strip = -1;  // PER_NUM other than "100"
  int32_t digit_width = 0;
  int32_t digit_height = 0;
  int count_font = -1;  // SABUN_FONT
  int32_t count_glyph_width = 0;
  int32_t count_glyph_height = 0;

  ViewCharacterKeys chara;
};

extern ViewPage gViewPage;

// Frees the images the page read and resets every value a page does not keep from the one before
// (MUSIC, LOOP, FADETYPE, THM_SIZE, SABUN_POS, SABUN_FONTSIZE, the header GRA, CHARA and its
// backgrounds, CHR_PANEL, CHR_TXT_OFS, SEL_Y and SEL_X stay, as do the view, the last view and the
// page memory).
void ResetViewPage();
// Frees the page's header images and track images (plates, digit strip, count font, tracks).
void FreeViewPageImages();
