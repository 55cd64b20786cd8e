/*
 * Reads a click map's section of the definition script "_MAP" into gClickMapImages and
 * gChoiceButtons, then opens the CLICKMAP scene. StartClickMap clears the old map, finds the
 * section, and feeds each of its lines, upper-cased, to a MapReader until the next header. The
 * reader lets TYPE, GPARTS, GRA and OBJ lines set up the pictures; any other line becomes an area.
 * Each area line takes the next option of the current choice table, and only enabled options
 * become areas, packed from 0. Line order counts: TYPE must come before the GRA line and the area
 * lines that read the type. GRA or GPARTS must come before OBJ lines and masked areas, which draw
 * into the base.
 */
#include <optional>
#include <string>

#include "common/routing.h"
#include "common/screen_origin.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "core/pictures/expected_pictures.h"
#include "platform/input_state.h"
#include "platform/soft_image.h"
#include "script/compiler/expression_compiler.h"
#include "script/definition_place.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/transitions/screen_transition.h"
#include "ui/choice/choice_buttons.h"
#include "ui/choice/click_map.h"
#include "ui/save/save_rings.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kDefinitionSlot = 1;
constexpr int kMaskedDefaultTransition = 4;

struct PictureSize {
  int width = 0;
  int height = 0;
};

PictureSize SizeOf(const ImagePair& pair) {
  PictureSize size;
  if (GetSoftImageSize(pair.image, &size.width, &size.height) != 0) size = {};
  return size;
}

// The index of the line after the map's section header in the definition file's lines.
std::optional<size_t> FindSection(const std::string& name) {
  // "_MAP" is loaded into script slot 1; if that load fails, the section is treated as absent.
  if (LoadScript("_MAP", kDefinitionSlot) != 0) return std::nullopt;
  // The header is a colon and the name, compared without case, so a name "town" matches a line
  // ":Town".
  const std::string header = ":" + ToUpperAscii(name);
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (ToUpperAscii(lines[i]) == header) return i + 1;
  }
  return std::nullopt;
}

// The lines of one section, in order. Area lines take the option enabled flags one by one; a
// line past the block's options or past the tables is reported once and left out.
class MapReader {
 public:
  explicit MapReader(int32_t options) : options_(options) {}

  // Line `index` of "_MAP", which the reports name.
  void Line(const std::string& line, size_t index) {
    index_ = index;
    // The line comes upper-cased from StartClickMap, so the keys match whatever case the file
    // uses.
    if (GetParam(line, 0) == "TYPE") {
      gClickMapImages.type = GetParamNumber(line, 1);
    } else if (line.starts_with("GPARTS:")) {
      ReadParts(line);
    } else if (line.starts_with("GRA:")) {
      ReadPictures(line);
    } else if (line.starts_with("OBJ:")) {
      ReadObject(line);
    } else {
      ReadArea(line);
    }
  }

  int32_t Areas() const { return areas_; }

 private:
  static void ReadParts(const std::string& line) {
    ClickMapImages& map = gClickMapImages;
    LoadExpectedImagePair(map.base, GetParam(line, 1), false);
    for (int n = 1; n < kClickMapParts; ++n) {
      std::string name = GetParam(line, n + 1);
      // Parts are read from field 2 on, as parts 1 to 29, and stop at the first empty field; any
      // later fields are ignored.
      if (name.empty()) break;
      LoadExpectedImagePair(map.parts[static_cast<size_t>(n)], name, false);
    }
  }

  void ReadPictures(const std::string& line) {
    ClickMapImages& map = gClickMapImages;
    LoadExpectedImagePair(map.base, GetParam(line, 1), false);
    switch (map.type) {
      case kMapMasked: {
        LoadExpectedImagePair(map.hover, GetParam(line, 2), false);
        LoadExpectedImagePair(map.mask, GetParam(line, 3), false);
        // Any F in field 4 makes every later masked area fade, and fields are upper-cased, so f
        // counts too.
        fades_ = GetParam(line, 4).find('F') != std::string::npos;
        int32_t transition = GetParamNumber(line, 5);
        // A transition of 0 or a missing one gives transition 4 for masked maps.
        map.transition = transition != 0 ? transition : kMaskedDefaultTransition;
        break;
      }
      case kMapThreeState:
        // Field 2 of a three-state map is taken as its transition as it stands, 0 included.
        map.transition = GetParamNumber(line, 2);
        break;
      default: {
        LoadExpectedImagePair(map.hover, GetParam(line, 2), false);
        // Field 3 is a mask picture, or a transition when it reads as a number.
        if (int32_t transition = GetParamNumber(line, 3); transition != 0) {
          map.transition = transition;
        } else {
          LoadExpectedImagePair(map.mask, GetParam(line, 3), false);
        }
        // Field 4, when non-zero, overrides any transition field 3 gave.
        if (int32_t transition = GetParamNumber(line, 4); transition != 0) {
          map.transition = transition;
        }
        break;
      }
    }
  }

  static void ReadObject(const std::string& line) {
    // The object is blended into the base only when its condition in field 1 is true; the loaded
    // picture is deleted straight after.
    if (!EvaluateExpressionText(GetParam(line, 1))) return;
    int picture = LoadExpectedGraphic(GetParam(line, 2));
    BlendSoftImage(gClickMapImages.base.image, GetParamOnScreen(line, 3), GetParamOnScreen(line, 4),
                   picture);
    DeleteSoftImage(picture);
  }

  void ReadArea(const std::string& line) {
    const int index = area_lines_++;
    // Every area line counts, enabled or not, so line n stays paired with option n; lines past the
    // table size or the block's option count are dropped.
    if (index >= kMaxChoiceOptions || index >= options_) {
      ReportOnce(lines_reported_, "選択肢より多い領域の行",
                 "more area lines than the choice has options; the rest are left out");
      return;
    }
    if (gChoiceEnabled[static_cast<size_t>(index)] == 0) return;
    const size_t k = static_cast<size_t>(areas_++);
    ChoiceButton& button = gChoiceButtons.buttons[k];
    ClickMapArea& area = gClickMapImages.areas[k];
    // Position, hover source, part numbers and fade state are cleared; the area's pictures were
    // already freed by StartClickMap.
    button = {};
    area.part = area.hover_part = area.fade = 0;
    area.fades = false;
    switch (gClickMapImages.type) {
      case kMapParts:
        ReadPartArea(line, button, area);
        break;
      case kMapMasked:
        ReadMaskedArea(line, button, area);
        break;
      case kMapThreeState:
        ReadThreeStateArea(line, button, area);
        break;
      default:
        ReadHoverArea(line, button, area);
        break;
    }
  }

  static void ReadHoverArea(const std::string& line, ChoiceButton& button, ClickMapArea& area) {
    // A leading * marks a fading area; the rectangle comes from fields 1 to 4.
    area.fades = line.starts_with('*');
    ReadRectangle(line, 1, button);
    // An empty hover field makes the hover source the area's own corner, so the hover picture is
    // read at the same place.
    button.hover_x = GetParam(line, 5).empty() ? button.x1 : GetParamOnScreen(line, 5);
    button.hover_y = GetParam(line, 6).empty() ? button.y1 : GetParamOnScreen(line, 6);
  }

  void ReadPartArea(const std::string& line, ChoiceButton& button, ClickMapArea& area) {
    button.x1 = GetParamOnScreen(line, 0);
    button.y1 = GetParamOnScreen(line, 1);
    area.part = PartNumber(line, 2);
    button.hover_x = GetParamOnScreen(line, 3);
    button.hover_y = GetParamOnScreen(line, 4);
    area.hover_part = PartNumber(line, 5);
    // The area takes the size of its part picture; part 0, or a picture whose size can't be read,
    // gives 0 by 0, an area no pointer can hit.
    PictureSize size = SizeOf(gClickMapImages.parts[static_cast<size_t>(area.part)]);
    button.x2 = button.x1 + size.width;
    button.y2 = button.y1 + size.height;
  }

  void ReadMaskedArea(const std::string& line, ChoiceButton& button, ClickMapArea& area) const {
    ReadRectangle(line, 0, button);
    button.hover_x = button.x1;
    button.hover_y = button.y1;
    area.fades = fades_;
    // The mask's rectangle is copied into the base at the same place, so the base shows the mask's
    // look there, while hover reads the hover picture at the area's own corner.
    CopySoftImageRect(gClickMapImages.base.image, button.x1, button.y1, gClickMapImages.mask.image,
                      button.x1, button.y1, button.x2, button.y2);
  }

  static void ReadThreeStateArea(const std::string& line, ChoiceButton& button,
                                 ClickMapArea& area) {
    button.x1 = GetParamOnScreen(line, 0);
    button.y1 = GetParamOnScreen(line, 1);
    LoadExpectedImagePair(area.normal, GetParam(line, 2), false);
    LoadExpectedImagePair(area.hover, GetParam(line, 3), false);
    LoadExpectedImagePair(area.selected, GetParam(line, 4), false);
    PictureSize size = SizeOf(area.normal);
    button.x2 = button.x1 + size.width;
    button.y2 = button.y1 + size.height;
  }

  static void ReadRectangle(const std::string& line, int first, ChoiceButton& button) {
    button.x1 = GetParamOnScreen(line, first);
    button.y1 = GetParamOnScreen(line, first + 1);
    button.x2 = GetParamOnScreen(line, first + 2);
    button.y2 = GetParamOnScreen(line, first + 3);
  }

  // A part number of the field; 0 (none) for the empty field, and for one outside the parts,
  // which is reported once.
  int32_t PartNumber(const std::string& line, int field) {
    int32_t part = GetParamNumber(line, field);
    // Any number from 0 to 29 passes, 0 meaning no part; only the first bad number of a map is
    // reported.
    if (part >= 0 && part < kClickMapParts) return part;
    ReportOnce(parts_reported_, "部品の番号が範囲外: " + std::to_string(part),
               "part numbers run 1.." + std::to_string(kClickMapParts - 1) + "; none is used");
    return 0;
  }

  void ReportOnce(bool& reported, const std::string& utf8, const std::string& gloss) const {
    // Each flag lets one report through per map, naming the line being read at the time.
    if (reported) return;
    reported = true;
    ReportDefinitionFault("_MAP", index_, Sjis(utf8), gloss);
  }

  int32_t options_;
  size_t index_ = 0;
  int area_lines_ = 0;
  int32_t areas_ = 0;
  bool fades_ = false;  // type 2: the "F" of the last GRA line
  bool lines_reported_ = false;
  bool parts_reported_ = false;
};

}  // namespace

void StartClickMap(const std::string& name) {
  ClickMapImages& map = gClickMapImages;
  map.type = kMapHoverPicture;
  map.last_chosen = 0;
  gChoiceButtons.hovered = 0;
  FreeClickMapPictures();
  // The autosave runs before the section is looked for, so it happens even when the map turns out
  // to be missing.
  if (gSystemVariables[SysPlayState] == 1) AutoSaveAtChoice();
  std::optional<size_t> section = FindSection(name);
  if (!section) {
    ReportScriptError(1, "CMAP " + name + Sjis("がない"),
                      "no section :" + ToUpperAscii(name) + " in script _MAP");
    gChoiceCancelTarget = 0;
    // A missing section leaves the scene as it was; only the cancel target is cleared.
    return;
  }
  map.transition = 1;
  const ChoiceTable* table = CurrentChoiceTable();
  // With no choice table at this nest level the reader allows 0 options, so every area line is
  // reported and left out.
  MapReader reader(table ? table->options : 0);
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  // The section ends at the next line starting with a colon, or at the end of the file.
  for (size_t i = *section; i < lines.size() && !lines[i].starts_with(':'); ++i) {
    reader.Line(ToUpperAscii(lines[i]), i);
  }
  // A map with no area could never be left, so its pictures are freed and the script goes on past
  // the block.
  if (reader.Areas() == 0) {
    FreeClickMapPictures();
    PassOverEmptyChoice("CLICKMAP");
    return;
  }
  if (gSettings[SettingMouseToButton] != 0) {
    const ChoiceButton& first = gChoiceButtons.buttons[0];
    SetMousePoint(first.x1 + 1 + gScreenOriginX, first.y1 + 1 + gScreenOriginY);
  }
  gChoiceButtons.count = reader.Areas();
  gSceneMode = kSceneClickMap;
  BuildClickMapGraphs();
  // This is tested after the graphs are built, so a base whose picture failed to load counts as no
  // base.
  map.no_base = map.base.graph == -1;
  StartTransition(map.transition);
}
