#pragma once

#include <string>
#include <unordered_set>

// The save folder's entry names, upper-cased (ASCII), read once from both places a slot file can
// be read from: the folder the title names and the one its writes fall back to. A slot whose file
// name is not among them has no file, so one listing spares the look-up of every empty slot.
class SaveFolderListing {
 public:
  SaveFolderListing();
  // FileExists of the slot's file, asked only when its name is listed.
  bool SlotFileExists(int slot) const;

 private:
  std::unordered_set<std::string> names_;
};
