/*
 * Sets up, refreshes and closes the character viewer page: it loads the page's pictures, makes
 * blank label and name canvases, and turns the chosen character, body, face and background into
 * sprite names and a loaded background. Choices are kept per slot in gCharacterViewer, slot 0 for
 * the single view and 1 to 3 on the axis, and every read passes through Fixed so that CHR_FIX rows
 * override them. OpenCharacterViewer resets the choices, loads the images and applies modes 0 and
 * 1 of ApplyViewerSelection; the input code applies them again after clicks, and
 * LeaveCharacterViewer frees what was loaded and restores the background kept in gViewReturnPoint.
 */
#include "extras/viewer/character_viewer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/sprite_sets.h"
#include "core/pictures/expected_pictures.h"
#include "core/pictures/graphic_lookup.h"
#include "extras/view/view_page.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/character_viewer_state.h"
#include "extras/viewer/message_file.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/standing_sprites.h"
#include "ui/font/text_drawing.h"
#include "ui/message/message_layout.h"
#include "ui/message/speaker_name.h"
#include "ui/window/system_picture.h"

namespace {

// The three standing positions are slots 1 to 3; slot 0 is the single view.
constexpr int kAxisSlots = 3;
// Rows of gCharacterViewer.labels, in the order of the selector rows and of CHR_FIX's rows 0 to 3.
constexpr int kLabelCharacter = 0;
constexpr int kLabelBody = 1;
constexpr int kLabelFace = 2;
constexpr int kLabelBackground = 3;

// The images loaded by name, by their place in the table; the panel, the dark
// layer and the name canvas are made otherwise.
struct NamedImage {
  CharacterViewerImage index;
  const char* name;
};
// Always loaded; the axis and text tables below load only when their first picture exists.
constexpr NamedImage kControlImages[] = {
    {kCvLeft, "charview_left"},      {kCvItem, "charview_item"},
    {kCvRight, "charview_right"},    {kCvHide, "charview_hide"},
    {kCvBack, "charview_back"},      {kCvLeftOn, "charview_left_on"},
    {kCvItemOn, "charview_item_on"}, {kCvRightOn, "charview_right_on"},
    {kCvHideOn, "charview_hide_on"}, {kCvBackOn, "charview_back_on"},
};
constexpr NamedImage kAxisImages[] = {
    {kCvAxisLeft, "charview_ax_l"},        {kCvAxisCentre, "charview_ax_c"},
    {kCvAxisRight, "charview_ax_r"},       {kCvAxisLeftOn, "charview_ax_l_on"},
    {kCvAxisCentreOn, "charview_ax_c_on"}, {kCvAxisRightOn, "charview_ax_r_on"},
};
constexpr NamedImage kTextImages[] = {
    {kCvText, "charview_text"},
    {kCvTextOn, "charview_text_on"},
    {kCvTextOnHover, "charview_text_onm"},
    {kCvTextWindow, "charview_TW"},
    {kCvTextWindowOver, "charview_TW2"},
    {kCvHelp, "charview_help"},
    {kCvHelpOn, "charview_help_on"},
};

// The type 4 page's keys as read into gViewPage.
const ViewCharacterKeys& Keys() {
  return gViewPage.chara;
}

// True when the page gave a rectangle for that button row.
bool RowSet(int row) {
  return gViewPage.buttons[static_cast<size_t>(row)].IsSet();
}

// Whether the page draws the picture, so that a title lacking it hears of it. The lit item and
// the text window's overlay are loaded but never drawn, or drawn only as a decoration.
bool Drawn(CharacterViewerImage index) {
  switch (index) {
    case kCvItemOn:
    case kCvTextWindowOver:
      return false;
    case kCvHide:
    case kCvHideOn:
      // Hide, back and help are drawn only with their row's rectangle, as DrawButton requires.
      return RowSet(kRowHide);
    case kCvBack:
    case kCvBackOn:
      return RowSet(kRowExit);
    case kCvHelp:
    case kCvHelpOn:
      return RowSet(kRowHelp);
    case kCvAxisLeft:
    case kCvAxisCentre:
    case kCvAxisRight:
    case kCvAxisLeftOn:
    case kCvAxisCentreOn:
    case kCvAxisRightOn:
      // Axis buttons are not drawn on a scrolled page.
      return Keys().scroll == 0;
    case kCvText:
    case kCvTextOn:
    case kCvTextOnHover:
    case kCvTextWindow:
      return Keys().text_window.IsSet();
    default:
      return true;
  }
}

void LoadImages(std::span<const NamedImage> images) {
  for (const NamedImage& image : images) {
    // Each result is stored by the entry's index, so the table's order does not matter.
    gCharacterViewer.images[image.index].image =
        Drawn(image.index) ? LoadExpectedGraphic(image.name) : LoadGraphic(image.name);
  }
}

int LoadPanel() {
  // A scrolled page prefers the tall panel when present and falls back to the expected normal one.
  if (Keys().scroll != 0 && GraphicExists("bigcv_panel")) return LoadGraphic("bigcv_panel");
  return LoadExpectedGraphic("charview_panel");
}

// Filled with zero alpha, so the image starts fully transparent.
int MakeClearImage(int width, int height) {
  int image = MakeARGB8ColorSoftImage(width, height);
  FillSoftImage(image, 0, 0, 0, 0);
  return image;
}

void LoadViewerImages() {
  CharacterViewer& v = gCharacterViewer;
  LoadImages(kControlImages);
  v.images[kCvPanel].image = LoadPanel();
  if (GraphicExists("charview_ax_c")) LoadImages(kAxisImages);
  if (GraphicExists("charview_text")) LoadImages(kTextImages);
  // The dark layer is made screen-sized in the page's four colour values, and only when the page
  // gives them.
  if (Keys().dark_given) {
    const std::array<int32_t, 4>& c = Keys().dark;
    v.images[kCvDark].image = MakeARGB8ColorSoftImage(gScreenWidth, gScreenHeight);
    FillSoftImage(v.images[kCvDark].image, c[0], c[1], c[2], c[3]);
  }
  // Each label is made as big as the item picture it is drawn over.
  int item_w = 0;
  int item_h = 0;
  GetSoftImageSize(v.images[kCvItem].image, &item_w, &item_h);
  for (ImagePair& label : v.labels) label.image = MakeClearImage(item_w, item_h);
  // The name canvas matches the text area width and the name image height from the config.
  v.images[kCvNameCanvas].image =
      MakeClearImage(gConfig[CfgTextAreaWidth], gConfig[CfgNameImageHeight]);
}

// The slot whose choice the selectors edit.
int EditedSlot() {
  // The axis value doubles as the slot: 0 without an axis, 1 to 3 on it.
  return gCharacterViewer.axis;
}

// A choice of CHR_FIX (1-based) wins over the slot's own.
int32_t Fixed(int row, int32_t chosen) {
  int32_t fixed = Keys().fixed[static_cast<size_t>(row)];
  // Stored 1-based so that 0 means not fixed: a fixed value of 3 picks choice 2 whatever was
  // chosen.
  return fixed != 0 ? fixed - 1 : chosen;
}

// Entry i of a list, or an empty one outside it.
template <size_t N>
const ViewNamedCode& At(const std::array<ViewNamedCode, N>& list, int32_t i) {
  static const ViewNamedCode kEmpty;
  // A negative or too large index gives the shared empty entry, whose name and code are empty.
  return i >= 0 && static_cast<size_t>(i) < N ? list[static_cast<size_t>(i)] : kEmpty;
}

bool InSpriteDefs(const std::string& name) {
  // A linear search by exact name.
  return std::find(gSpriteDefs.begin(), gSpriteDefs.end(), name) != gSpriteDefs.end();
}

bool PictureExists(const std::string& name) {
  // Names starting with '#' are sprite definitions; others are checked as graphics.
  return name.starts_with('#') ? InSpriteDefs(name) : GraphicExists(name) != 0;
}

// The axis' three names, or nothing when one cannot be shown.
std::optional<std::array<std::string, kAxisSlots>> AxisNames() {
  std::array<std::string, kAxisSlots> names;
  for (int slot = 1; slot <= kAxisSlots; ++slot) {
    const std::string& who = SlotCharacter(slot).id.name;
    // Hidden characters keep an empty name and cannot fail the set.
    if (IsNoCharacter(who) || IsUnknownCharacter(who)) continue;
    std::string name = ComposeViewerSpriteName(slot);
    // One missing sprite definition fails all three, unlike the single view, which also accepts a
    // graphic.
    if (!InSpriteDefs(name)) return std::nullopt;
    names[static_cast<size_t>(slot - 1)] = name;
  }
  return names;
}

// Sprite count and names are written only on success, so a failure leaves the shown sprites as
// they were.
bool SetCharacterNames() {
  if (gCharacterViewer.axis != 0) {
    std::optional<std::array<std::string, kAxisSlots>> names = AxisNames();
    if (!names) return false;
    // Always three names, empty for hidden slots.
    gSpriteCount = kAxisSlots;
    std::copy(names->begin(), names->end(), gCharacterNames.begin());
    return true;
  }
  std::string name = ComposeViewerSpriteName(0);
  if (!PictureExists(name)) return false;
  gSpriteCount = 1;
  gCharacterNames[0] = name;
  return true;
}

void WriteLabel(int row, const std::string& text) {
  int image = gCharacterViewer.labels[static_cast<size_t>(row)].image;
  FillSoftImage(image, 0, 0, 0, 0);
  int width = 0;
  GetSoftImageSize(image, &width, nullptr);
  int pitch = gConfig[CfgCharPitch];
  // Each byte counts half a pitch, so a two-byte Shift-JIS character takes one pitch; width 200,
  // six bytes and pitch 24 give x = (200 - 72) / 2 = 64.
  int x = (width - static_cast<int>(text.size()) * pitch / 2) / 2;
  DrawTextToSoftImage(text, x, 0, image, pitch);
}

void WriteCharacterLabels() {
  // Labels follow the edited slot; body and face are blanked first so a hidden character shows
  // only its name.
  int slot = EditedSlot();
  const ViewCharacter& character = SlotCharacter(slot);
  WriteLabel(kLabelCharacter, character.id.name);
  WriteLabel(kLabelBody, "");
  WriteLabel(kLabelFace, "");
  if (IsNoCharacter(character.id.name) || IsUnknownCharacter(character.id.name)) return;
  int32_t b = Fixed(1, gCharacterViewer.body[static_cast<size_t>(slot)]);
  int32_t f = Fixed(2, gCharacterViewer.face[static_cast<size_t>(slot)]);
  WriteLabel(kLabelBody, At(character.bodies, b).name);
  WriteLabel(kLabelFace, At(character.faces, f).name);
}

const ViewNamedCode& Background() {
  // The background choice after CHR_FIX row 3; outside the list the entry is empty.
  return At(Keys().backgrounds, Fixed(3, gCharacterViewer.background));
}

// Slots 1 and 3 start as "なし" when the list has it, slot 2 as the first
// character.
void StartAxis() {
  CharacterViewer& v = gCharacterViewer;
  // The centre position is edited first when the page has an axis, else the single view.
  v.axis = Keys().axis_given ? 2 : 0;
  int32_t count = Keys().character_count;
  bool has_none =
      count > 0 && IsNoCharacter(Keys().characters[static_cast<size_t>(count - 1)].id.name);
  v.character[1] = v.character[3] = has_none ? count - 1 : 0;
  v.character[2] = 0;
}

}  // namespace

const ViewCharacter& SlotCharacter(int slot) {
  static const ViewCharacter kEmpty;
  const auto& characters = Keys().characters;
  // The index is the slot's choice after CHR_FIX row 0.
  int32_t c = Fixed(0, gCharacterViewer.character[static_cast<size_t>(slot)]);
  return c >= 0 && static_cast<size_t>(c) < characters.size() ? characters[static_cast<size_t>(c)]
                                                              : kEmpty;
}

bool IsNoCharacter(const std::string& name) {
  // Converted once on first use; names are compared in that encoding.
  static const std::string none = Sjis("なし");
  return name == none;
}

bool IsUnknownCharacter(const std::string& name) {
  static const std::string unknown = Sjis("？？？");
  return name == unknown;
}

std::string ComposeViewerSpriteName(int slot) {
  const CharacterViewer& v = gCharacterViewer;
  const ViewCharacter& character = SlotCharacter(slot);
  int32_t b = Fixed(1, v.body[static_cast<size_t>(slot)]);
  int32_t f = Fixed(2, v.face[static_cast<size_t>(slot)]);
  // Code parts join without separators; an out-of-range body or face adds an empty code.
  return ToUpperAscii(character.id.code + At(character.bodies, b).code +
                      At(character.faces, f).code);
}

int ApplyViewerSelection(int mode) {
  CharacterViewer& v = gCharacterViewer;
  // When the names fail, mode 0 leaves the sprites, the labels and the panel height untouched.
  if (mode == 0) {
    if (!SetCharacterNames()) return 1;
    ShowSprites(-1);
    // The panel height for a scrolled page comes from sprite slot 0, the tall picture.
    v.panel_height = gSpriteSlots[0].height;
    WriteCharacterLabels();
  } else if (mode == 1) {
    WriteLabel(kLabelBackground, Background().name);
    LoadBackground(Background().code, -1);
  } else {
    // Any mode but 0 and 1 remakes the label graphs, so text written to their soft images appears.
    for (ImagePair& label : v.labels) RemakeGraph(label);
  }
  return 0;
}

void OpenCharacterViewer() {
  CharacterViewer& v = gCharacterViewer;
  v.controls_fade = 0;
  v.background = 0;
  // Only slot 0 is reset here; StartAxis sets slots 1 to 3.
  v.character[0] = 0;
  v.body.fill(0);
  v.face.fill(0);
  v.text_window_shown = 0;
  v.panel_offset = 0;
  v.scroll_state = kPanelScrollNone;
  StartAxis();
  // Images must load before mode 0, which writes into the label canvases they create.
  LoadViewerImages();
  // A missing first picture is ignored here; the sprites keep whatever was set before.
  ApplyViewerSelection(0);
  ApplyViewerSelection(1);
  v.message_lines.clear();
  // The story's last speaker is not the viewer's: the message file's alone shows in its window.
  ClearSpeakerName();
  PollMessageFile(0);
}

void BuildCharacterViewerGraphs() {
  CharacterViewer& v = gCharacterViewer;
  // Every image and label gets its graph again, then the still background is dropped and the
  // current one loaded again, and the sprites are shown again.
  for (ImagePair& image : v.images) RemakeGraph(image);
  for (ImagePair& label : v.labels) RemakeGraph(label);
  ForgetStillBackground();
  LoadBackground(gBackgroundName, -1);
  ShowSprites(-1);
}

void LeaveCharacterViewer() {
  CharacterViewer& v = gCharacterViewer;
  for (ImagePair& image : v.images) FreeImagePair(image);
  for (ImagePair& label : v.labels) FreeImagePair(label);
  ClearSprites(-1);
  // The background kept when the page was opened comes back.
  LoadBackground(gViewReturnPoint.background, 1);
  v.message_lines.clear();
  // The emptied line list is laid out at once in the message colour, leaving the text window
  // blank.
  RelayoutLinesInstant(static_cast<uint32_t>(gSystemVariables[SysMessageColour]), v.message_lines);
}
