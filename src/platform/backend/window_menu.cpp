/*
 * Keeps the menu as a flat list of items, each naming its parent, together with a queue of chosen
 * items and a revision counter. Items are added, deleted with everything under them, and enabled
 * or disabled by name. Each change that alters what the menu shows bumps the revision, which
 * MenuRevision returns. ChooseMenuItem queues a reachable leaf, and CheckMenuItemSelect_Name takes
 * it off, reporting 1 once per choice.
 */
#include "platform/window_menu.h"

#include <algorithm>
#include <deque>

#include "common/sjis.h"

namespace {

struct MenuItem {
  std::string name;
  std::string parent;  // empty at the top
  bool enabled = true;
};

// Names are unique because AddMenuItem rejects duplicates, so Find is unambiguous.
std::vector<MenuItem> gItems;  // in the order they were added
std::deque<std::string> gChosen;
bool gMenuEnabled = true;
uint64_t gRevision = 1;

MenuItem* Find(std::string_view name) {
  auto found = std::find_if(gItems.begin(), gItems.end(),
                            [&](const MenuItem& item) { return item.name == name; });
  return found == gItems.end() ? nullptr : &*found;
}

// The item and every item it lies under are on: a greyed parent opens no list.
bool Reachable(const MenuItem* item) {
  // The walk climbs through parents and stops at the first disabled one. A parent name that is not
  // found ends the walk.
  for (; item; item = item->parent.empty() ? nullptr : Find(item->parent)) {
    if (!item->enabled) return false;
  }
  return gMenuEnabled;
}

bool HasChildren(std::string_view name) {
  return std::any_of(gItems.begin(), gItems.end(),
                     [&](const MenuItem& item) { return item.parent == name; });
}

std::vector<MenuItemView> ViewsUnder(const std::string& parent) {
  std::vector<MenuItemView> views;
  for (const MenuItem& item : gItems) {
    if (item.parent != parent) continue;
    // A view's enabled flag reflects the item and the whole menu, not its parents. Children are
    // built recursively in insertion order.
    views.push_back({item.name, MenuLabelToUtf8(item.name), item.enabled && gMenuEnabled,
                     ViewsUnder(item.name)});
  }
  return views;
}

// The system's Chinese labels use the GB2312 area (both bytes 0xA1..0xFE); a Shift-JIS label of
// kana or common kanji has a lead byte below 0xA1 somewhere.
bool LooksLikeGb2312(std::string_view text) {
  bool wide = false;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) continue;
    // A lead byte as the last byte fails the test.
    if (i + 1 >= text.size()) return false;
    auto trail = static_cast<unsigned char>(text[++i]);
    // Example: 0xB0 0xA1 passes; 0x82 0xA0 fails on the lead byte. Pure ASCII leaves wide false,
    // so it goes to Shift-JIS.
    if (byte < 0xA1 || byte > 0xFE || trail < 0xA1 || trail > 0xFE) return false;
    wide = true;
  }
  return wide;
}

}  // namespace

int AddMenuItem_Name(std::string_view parent, std::string_view name) {
  // A parent must exist before its child, so no cycle can form.
  if (Find(name) || (!parent.empty() && !Find(parent))) return -1;
  gItems.push_back({std::string(name), std::string(parent), true});
  ++gRevision;
  return 0;
}

int DeleteMenuItem_Name(std::string_view name) {
  if (!Find(name)) return -1;
  std::vector<std::string> doomed{std::string(name)};
  // doomed grows while it is scanned, collecting every descendant level by level. An index is used
  // because push_back invalidates iterators.
  for (size_t i = 0; i < doomed.size(); ++i) {
    for (const MenuItem& item : gItems)
      if (item.parent == doomed[i]) doomed.push_back(item.name);
  }
  std::erase_if(gItems, [&](const MenuItem& item) {
    return std::find(doomed.begin(), doomed.end(), item.name) != doomed.end();
  });
  // Pending choices of removed items are dropped, so they are never reported.
  std::erase_if(gChosen, [&](const std::string& chosen) {
    return std::find(doomed.begin(), doomed.end(), chosen) != doomed.end();
  });
  ++gRevision;
  return 0;
}

int SetMenuItemEnable_Name(std::string_view name, bool enable) {
  MenuItem* item = Find(name);
  if (!item) return -1;
  // The revision is bumped only on a real change.
  if (item->enabled != enable) ++gRevision;
  item->enabled = enable;
  return 0;
}

int CheckMenuItemSelect_Name(std::string_view name) {
  if (!Find(name)) return -1;
  auto chosen = std::find(gChosen.begin(), gChosen.end(), name);
  if (chosen == gChosen.end()) return 0;
  gChosen.erase(chosen);
  return 1;
}

void SetMenuEnable(bool enable) {
  if (gMenuEnabled != enable) ++gRevision;
  gMenuEnabled = enable;
}

void ClearMenu() {
  gItems.clear();
  gChosen.clear();
  gMenuEnabled = true;
  ++gRevision;
}

std::vector<MenuItemView> MenuItems() {
  return ViewsUnder({});
}

uint64_t MenuRevision() {
  return gRevision;
}

bool ChooseMenuItem(std::string_view name) {
  const MenuItem* item = Find(name);
  // An item with children opens a list and cannot be chosen.
  if (!item || !Reachable(item) || HasChildren(name)) return false;
  // Choosing the same item again before it is checked keeps it queued once.
  if (std::find(gChosen.begin(), gChosen.end(), name) == gChosen.end()) gChosen.emplace_back(name);
  return true;
}

bool ChooseMenuItemByLabel(std::string_view label) {
  for (const MenuItem& item : gItems) {
    // Only the first item with this label can be chosen this way.
    if (MenuLabelToUtf8(item.name) == label) return ChooseMenuItem(item.name);
  }
  return false;
}

std::string MenuLabelToUtf8(std::string_view name) {
  // When conversion fails, the raw bytes are kept.
  std::optional<std::string> label = LooksLikeGb2312(name) ? GbkToUtf8(name) : SjisToUtf8(name);
  return label.value_or(std::string(name));
}
