#include "ui/screens/save_screen.h"

#include <cstdint>
#include <string>

#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/pictures/graphic_lookup.h"
#include "platform/registry.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_channels.h"
#include "stage/drawing/scene_render.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_blend.h"
#include "stage/transitions/screen_transition.h"
#include "ui/definitions/system_definitions.h"
#include "ui/message/message_reveal.h"
#include "ui/save/save_state.h"
#include "ui/screens/save_folder_listing.h"
#include "ui/screens/save_screen_layout.h"
#include "ui/screens/save_slot_panel.h"
#include "ui/screens/window_menu_states.h"
#include "ui/window/system_picture.h"

namespace {

constexpr int kOpenSound = 5;
constexpr int kCloseSound = 6;
constexpr int kOpenTransition = 2;

std::vector<ImagePair*> PagePictures(SaveScreenState& screen) {
  return {&screen.base, &screen.panel, &screen.panel_hovered};
}

std::vector<ImagePair*> AllPictures(SaveScreenState& screen) {
  std::vector<ImagePair*> pictures = PagePictures(screen);
  pictures.push_back(&screen.marker);
  pictures.push_back(&gSlotPreview);
  for (ImagePair& panel : screen.panels) pictures.push_back(&panel);
  return pictures;
}

// The picture of the mode when it exists, else the save screen's.
void LoadEither(ImagePair& pair, const std::string& load_name, const std::string& save_name,
                int mode) {
  const bool own = mode == kLoadScreen && GraphicExists(load_name) != 0;
  LoadExpectedImagePair(pair, own ? load_name : save_name, false);
}

DefinedRect PartOf(const ScreenRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// What the screen draws from the lit and hover pictures: the page tabs, the buttons and the
// delete mode's own rectangle.
std::vector<DefinedRect> LitRects() {
  std::vector<DefinedRect> rects;
  for (int tab = 0; tab < SavePageCount(); ++tab) rects.push_back(PartOf(TabRect(tab)));
  for (int32_t button = kButtonDelete; button <= kButtonLoadScreen; ++button) {
    rects.push_back(PartOf(ButtonRect(button)));
  }
  const DefinedRect& del = gSystemDefs.delete_rect;
  if (del.left != 0) rects.push_back(del);
  return rects;
}

// The page pictures of the mode. With a readable `scene` (the scene drawn in memory) the base and
// lit pictures are laid over it, which shows through their transparent parts. The lit and hover
// pictures are cut to what is drawn of them before the base is read, so that no more than two
// screen-size pictures are held at once.
void LoadPagePictures(int mode, int scene) {
  SaveScreenState& screen = gSaveScreen;
  const bool save = mode == kSaveScreen;
  const std::vector<DefinedRect> rects = LitRects();
  ImagePair whole;
  LoadExpectedImagePair(whole, save ? "sys_sv2" : "sys_ld2", false);
  CutPictureParts(screen.lit, whole.image, rects, scene);
  const std::string hover = save ? "sys_sv_on" : "sys_ld_on";
  if (GraphicExists(hover) != 0 && LoadImagePair(whole, hover, false)) {
    CutPictureParts(screen.hover, whole.image, rects);
  }
  FreeImagePair(whole);
  LoadExpectedImagePair(screen.base, save ? "sys_sv1" : "sys_ld1", false);
  screen.base.image = BlendOverOpaque(screen.base.image, scene);
  LoadEither(screen.panel, "sys_ld3", "sys_sv3", mode);
  LoadEither(screen.panel_hovered, "sys_ld4", "sys_sv4", mode);
}

// Whether each slot's file exists, and its description.
void ReadSlots() {
  const SaveFolderListing listing;
  for (int slot = 1; slot <= kMaxSaveSlot; ++slot) {
    const auto index = static_cast<size_t>(slot - 1);
    const bool exists = listing.SlotFileExists(slot);
    gSlotExists[index] = exists ? 1 : 0;
    gSlotDescriptions[index] = exists ? ReadSlotDescription(slot) : std::string();
  }
}

void ReadRegistry(SaveScreenState& screen) {
  RegIniFile key(gRegistryKey);
  gLatestSave = key.ReadInteger(gRegistrySection, "LATEST_SAVE", 0);
  if (screen.remembered_save_page == 0) {
    const int32_t page = key.ReadInteger(gRegistrySection, "LATEST_SAVE_PAGE", 0);
    screen.remembered_save_page = page;
    screen.remembered_load_page = page;
  }
}

void MakePanels(SaveScreenState& screen) {
  screen.panels.assign(static_cast<size_t>(PanelCount()), ImagePair{});
  screen.slots.assign(screen.panels.size(), SlotSummary{});
}

void ReportLimitedPages() {
  if (!SavePagesLimited()) return;
  ReportScriptError(1, Sjis("セーブ画面のページ数を制限した: ") + std::to_string(SavePageCount()),
                    "the save screen shows only the pages its slots fill");
}

}  // namespace

void LoadSaveScreenImages(int mode) {
  LoadPagePictures(mode, -1);
}

void ReleaseSaveScreenImages() {
  for (ImagePair* pair : PagePictures(gSaveScreen)) FreeImagePair(*pair);
  FreePictureParts(gSaveScreen.lit);
  FreePictureParts(gSaveScreen.hover);
}

void OpenSaveLoadScreen(int mode, int no_transition) {
  SaveScreenState& screen = gSaveScreen;
  if ((mode == kSaveScreen && gSystemVariables[SysSaveControl] != 0) ||
      gOverlayScreen != kOverlayNone || gAnimRate != 0) {
    return;
  }
  PlaySystemSound(kOpenSound);
  CompleteMessageReveal();
  ComputeSlotsPerPage();
  ReportLimitedPages();
  ReadRegistry(screen);
  // The pictures are made before the transition takes its copy of the screen, which they leave
  // as it is, so that the copy, the scene drawn in memory and a picture are not held at once.
  screen.mode = mode;
  ReleaseSaveScreenImages();
  for (ImagePair* pair : AllPictures(screen)) FreeImagePair(*pair);
  RenderSceneToSoftImage();
  LoadPagePictures(mode, gScreenCapture);
  DeleteSoftImage(gScreenCapture);
  gScreenCapture = -1;
  gOverlayScreen = kOverlaySaveLoad;
  if (no_transition == 0) StartTransition(kOpenTransition);
  CompleteMessageReveal();
  gSkipMode = 0;
  gSystemVariables[SysSkipCopy] = 0;
  UpdateMenuItemStates(kMenuModal);
  gSlotPreview.image =
      MakeARGB8ColorSoftImage(gConfig[CfgThumbnailWidth], gConfig[CfgThumbnailHeight]);
  if (GraphicExists("sys_sv_latest") != 0) LoadImagePair(screen.marker, "sys_sv_latest", false);
  MakePanels(screen);

  int32_t page = mode == kSaveScreen ? screen.remembered_save_page : screen.remembered_load_page;
  if (page < 0 || page >= SavePageCount()) page = 0;
  // The page reads every slot file; one reading serves the latest-save rule too.
  ShowSavePage(page);
  if (gLatestSave >= 1 && gLatestSave <= kMaxSaveSlot &&
      gSlotExists[static_cast<size_t>(gLatestSave - 1)] == 0) {
    gLatestSave = 0;
  }
  BuildSaveLoadScreenGraphs();
  screen.action = kActionNone;
  screen.source = 0;
  screen.item = 0;
}

void ShowSavePage(int32_t page) {
  gSaveScreenPage = page;
  ReadSlots();
  for (int panel = 0; panel < static_cast<int>(gSaveScreen.panels.size()); ++panel) {
    const int slot = SlotOfPanel(page, panel);
    // An empty slot, just looked for, has nothing to read.
    if (slot != 0 && gSlotExists[static_cast<size_t>(slot - 1)] == 0) {
      gSaveScreen.slots[static_cast<size_t>(panel)] = SlotSummary{};
      DrawSaveSlotInfo(panel);
    } else {
      RefreshSavePanel(panel);
    }
  }
}

void RefreshSavePanel(int panel) {
  if (panel < 0 || panel >= static_cast<int>(gSaveScreen.slots.size())) return;
  gSaveScreen.slots[static_cast<size_t>(panel)] =
      ReadSlotSummary(SlotOfPanel(gSaveScreenPage, panel));
  DrawSaveSlotInfo(panel);
}

void CloseSaveLoadScreen() {
  SaveScreenState& screen = gSaveScreen;
  PlaySystemSound(kCloseSound);
  ReleaseSaveScreenImages();
  for (ImagePair* pair : AllPictures(screen)) FreeImagePair(*pair);
  screen.panels.clear();
  screen.slots.clear();
  gOverlayScreen = kOverlayNone;
  UpdateMenuItemStates(kMenuNormalPlay);
}

void BuildSaveLoadScreenGraphs() {
  for (ImagePair* pair : AllPictures(gSaveScreen)) RemakeGraph(*pair);
  RemakePartGraphs(gSaveScreen.lit);
  RemakePartGraphs(gSaveScreen.hover);
}
