/*
 * Turns pointer movement and clicks on the open extras page into actions. HandleViewHover
 * hit-tests the pointer into a code kept in gViewScreen.hovered: entries 1..kViewEntries, button
 * rows, view tabs, page tabs and, on a character viewer, that viewer's own codes. When the code
 * changes, it redraws the caption and plays the hover sound. HandleViewClick then dispatches that
 * stored code without testing again, so a hover pass must run before a click for the click to
 * reach what is under the pointer. Buttons step tracks or sets with wrap-around, start, pause or
 * stop music, or leave the page, and the music room uses next and previous as track steps.
 */
#include <string>

#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "extras/view/scene_replay.h"
#include "extras/view/view_screen.h"
#include "extras/view/viewer_branches.h"
#include "platform/soft_image.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_update.h"
#include "sound/wady_player.h"
#include "ui/font/text_drawing.h"
#include "ui/window/system_picture.h"

namespace {

// Bit masks for the `buttons` argument of HandleViewClick; both can be set at once.
constexpr int kLeft = 1;
constexpr int kRight = 2;
// PlayBgm gets this when a page other than the music room is left by its Exit row or a right
// click; the music room's Exit passes 0.
constexpr int kStopMusicForNextPage = -500;
constexpr int kHoverSound = 4;

// True for a character viewer in SCROLL mode. There, hidden controls keep the button rows out of
// hit tests, and only a right click shows them again.
bool TallPanel() {
  return gViewPage.type == kViewCharacterViewer && gViewPage.chara.scroll != 0;
}

const ViewEntry& CurrentEntry(int n) {
  const ViewPage& page = gViewPage;
  return page.sets[static_cast<size_t>(page.current_set)].entries[static_cast<size_t>(n - 1)];
}

// Returns the 1-based entry of the current set under (x, y), or 0. Only open and complete entries
// hit, and an unset position gives x1 = -1, which never hits. Entries are tested in order, so
// where thumbnails overlap the lower number wins.
int HitEntry(int x, int y) {
  const ViewPage& page = gViewPage;
  for (int n = 1; n <= kViewEntries; ++n) {
    EntryStatus status = CurrentEntry(n).status;
    const ViewPoint& at = page.entry_positions[static_cast<size_t>(n - 1)];
    if (status != kEntryOpen && status != kEntryComplete) continue;
    ViewRect rect{at.x, at.y, at.x + page.thumb_width, at.y + page.thumb_height};
    if (rect.Contains(x, y)) return n;
  }
  return 0;
}

// Clears the caption to transparent. For a hovered entry it then writes the gallery's counts, such
// as "2 / 5", or the entry's caption. A zero CAPTION font size falls back to the configured
// character pitch. The graph is remade even with nothing hovered, so leaving an entry blanks the
// caption.
void RedrawCaption() {
  const ViewPage& page = gViewPage;
  ViewScreen& screen = gViewScreen;
  FillSoftImage(screen.caption.image, 0, 0, 0, 0);
  int n = screen.hovered;
  if (n >= 1 && n <= kViewEntries) {
    const ViewEntry& entry = CurrentEntry(n);
    std::string text = page.type == kViewGallery ? std::to_string(entry.seen_count) + " / " +
                                                       std::to_string(entry.variant_count)
                                                 : entry.caption;
    int size = page.caption_font_size;
    if (size != 0) {
      DrawSizedTextToSoftImage(text, 0, 4, screen.caption.image, 0xFFFFFFFFu, size, size);
    } else {
      DrawTextToSoftImage(text, 0, 0, screen.caption.image, gConfig[CfgCharPitch]);
    }
  }
  RemakeGraph(screen.caption);
}

// The next unlocked selector track from `track` by `step`, 0 when every track is locked or there
// is none.
int SelectorTrack(int track, int step) {
  const ViewCommonKeys& common = gViewPage.common;
  // track_count is the image count plus one, so tracks run 1..track_count - 1. Without TRACKS it
  // is 0, the loop does not run and 0 comes back.
  int tracks = common.track_count - 1;
  // At most one round. With track_count 4 (tracks 1..3), +1 from 3 wraps to 1, then tries 2 and 3,
  // and gives 0 if all are locked. From current_track 0, as OpenView leaves it, +1 lands on 1 and
  // -1 on the last track.
  for (int tries = 0; tries < tracks; ++tries) {
    track += step;
    if (track < 1) track = tracks;
    if (track > tracks) track = 1;
    if (!common.track_locked[static_cast<size_t>(track - 1)]) return track;
  }
  return 0;
}

void StepSelector(int step) {
  ViewScreen& screen = gViewScreen;
  int track = SelectorTrack(screen.current_track, step);
  // No unlocked track: the current track and the music stay as they are.
  if (track == 0) return;
  screen.current_track = track;
  PlayBgm(track);
}

void TurnPage(int step) {
  ViewPage& page = gViewPage;
  // Wraps within 0..set_count - 1. With three sets, +1 from 2 gives 0 and -1 from 0 gives 2; with
  // no sets every turn lands on 0.
  int last = page.set_count > 0 ? page.set_count - 1 : 0;
  int set = page.current_set + step;
  page.current_set = set > last ? 0 : (set < 0 ? last : set);
  SlideViewPage(step);
  // Rebuilds the images for the new set; BuildViewPage also stores it in this view's page memory.
  BuildViewPage();
}

void StepMusicRoom(int step) {
  ViewScreen& screen = gViewScreen;
  int count = gViewPage.entry_count;
  int track = screen.current_track + step;
  // Tracks wrap within 1..entry_count: with five entries, +1 from 5 plays track 1.
  screen.current_track = track > count ? 1 : (track < 1 ? count : track);
  PlayBgm(screen.current_track);
}

void PressPlay() {
  ViewScreen& screen = gViewScreen;
  // State 0 starts the current track, or track 1 when none was chosen yet. State 1 makes Play make
  // the same call as the Stop row. Any other state resumes.
  if (gBgmStreamState == 0) {
    if (screen.current_track == 0) screen.current_track = 1;
    PlayBgm(screen.current_track);
  } else if (gBgmStreamState == 1) {
    PlayBgm(0);
  } else {
    ResumeBgmAndLoops();
  }
}

// Acts on one button row, the hit code minus kHitFirstButton. Rows without a case, such as
// kRowSpecial1 and kRowHelp, do nothing. On the music room, Hide and the selector rows are
// ignored.
void PressButton(int row) {
  bool music_room = gViewPage.type == kViewMusicRoom;
  switch (row) {
    case kRowNext:
      music_room ? StepMusicRoom(1) : TurnPage(1);
      break;
    case kRowPrev:
      music_room ? StepMusicRoom(-1) : TurnPage(-1);
      break;
    case kRowExit:
      PlayBgm(music_room ? 0 : kStopMusicForNextPage);
      LeaveView();
      break;
    case kRowPause:
      // Pause toggles: state 1 pauses the stream and loops, state 2 resumes them, and any other
      // state does nothing.
      if (gBgmStreamState == 1)
        PauseWadyAndLoops();
      else if (gBgmStreamState == 2)
        ResumeBgmAndLoops();
      break;
    case kRowPlay:
      PressPlay();
      break;
    case kRowHide:
      if (!music_room) gViewScreen.controls_hidden = 1;
      break;
    case kRowTrackPrev:
      if (!music_room) StepSelector(-1);
      break;
    case kRowTrackNext:
      if (!music_room) StepSelector(1);
      break;
    case kRowStop:
      PlayBgm(0);
      break;
    default:
      break;
  }
}

// The gallery opens the picture viewer on entry n, replay starts the entry's script and the music
// room plays track n. List and character-viewer pages do nothing here.
void ClickEntry(int n) {
  ViewScreen& screen = gViewScreen;
  switch (gViewPage.type) {
    case kViewGallery:
      OpenPictureViewer(n);
      break;
    case kViewReplay:
      StartSceneReplay(CurrentEntry(n).value);
      break;
    case kViewMusicRoom:
      PlayBgm(n);
      screen.current_track = n;
      break;
    default:
      break;
  }
  // Cleared so that, until HandleViewHover runs again, another left click dispatches code 0
  // instead of repeating this entry.
  screen.hovered = 0;
}

// Dispatches a hit code by range, in the numbering HitTestView returns. A view tab leaves the
// current page before opening its view. Page tab codes are 1-based, so the code of tab 3 selects
// set 2.
void ClickCode(int code) {
  if (code >= 1 && code <= kViewEntries) {
    ClickEntry(code);
  } else if (code >= kHitFirstViewTab && code < kHitFirstViewTab + kViewTabs) {
    LeaveView();
    OpenView(code - kHitFirstViewTab);
  } else if (code >= kHitFirstButton && code < kHitFirstViewTab) {
    PressButton(code - kHitFirstButton);
  } else if (code > kHitFirstPageTab && code <= kHitFirstPageTab + kViewPageTabs) {
    gViewPage.current_set = code - kHitFirstPageTab - 1;
    BuildViewPage();
  } else if (code >= kHitFirstCharacter) {
    ClickCharacterViewer(code);
  }
}

}  // namespace

// Tests in a fixed order: entries, then button rows (skipped while a tall panel hides its
// controls), then view tabs, page tabs and last the character viewer's codes. The first match wins
// where areas overlap, and nothing hit gives 0.
int HitTestView(int x, int y) {
  const ViewPage& page = gViewPage;
  if (int n = HitEntry(x, y); n != 0) return n;
  if (!(TallPanel() && gViewScreen.controls_hidden != 0)) {
    for (int row = 0; row < kViewButtonRows; ++row) {
      if (page.buttons[static_cast<size_t>(row)].Contains(x, y)) return kHitFirstButton + row;
    }
  }
  for (int d = 0; d < kViewTabs; ++d) {
    if (page.common.view_tabs[static_cast<size_t>(d)].Contains(x, y)) return kHitFirstViewTab + d;
  }
  for (int n = 1; n <= kViewPageTabs; ++n) {
    if (page.page_tabs[static_cast<size_t>(n - 1)].Contains(x, y)) return kHitFirstPageTab + n;
  }
  return page.type == kViewCharacterViewer ? HitTestCharacterViewer(x, y) : 0;
}

void HandleViewClick(int buttons) {
  ViewScreen& screen = gViewScreen;
  // While controls are hidden, a right click, or a left click outside tall-panel mode, only shows
  // them again and is consumed.
  if (screen.controls_hidden != 0) {
    if (((buttons & kLeft) != 0 && !TallPanel()) || (buttons & kRight) != 0) {
      screen.controls_hidden = 0;
      return;
    }
  }
  // An open picture viewer takes every remaining click.
  if (PictureViewerOpen()) {
    ClickPictureViewer(buttons);
    return;
  }
  // Right is checked before left, so a click with both bits leaves the page.
  if ((buttons & kRight) != 0) {
    PlayBgm(kStopMusicForNextPage);
    LeaveView();
    return;
  }
  if ((buttons & kLeft) != 0) ClickCode(screen.hovered);
}

void EndViewScroll() {
  EndCharacterViewerScroll();
}

void HandleViewHover() {
  // When a viewer takes the hover, hovered and the caption keep their old values.
  if (ViewersTakeHover()) return;
  ViewScreen& screen = gViewScreen;
  screen.hovered = HitTestView(gMouseX, gMouseY);
  // Only a change of code redraws or sounds, so resting on one entry sounds once. Moving onto
  // empty space stores 0 without a sound.
  if (screen.hovered == screen.last_hovered) return;
  if (gViewPage.type == kViewGallery || gViewPage.type == kViewReplay) RedrawCaption();
  screen.last_hovered = screen.hovered;
  if (screen.hovered != 0) PlaySystemSound(kHoverSound);
}

void HandleViewWheel() {
  WheelViewers();
}

void SlideViewPage(int) {}
