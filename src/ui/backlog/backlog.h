#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The backlog: one record per finished message page, oldest first. The message engine appends
// and trims it; the backlog screens and the save files read it.

struct BacklogPage {
  std::string text;        // the page's lines joined by line feeds, tags removed
  std::string background;  // the name, or "name,zoom,x,y" while the background is zoomed
  std::string speaker;     // the speaker, then "," and the page's voices joined by ","
  std::string characters;  // the standing characters' names, then "," and the SPR line; or empty
};

inline constexpr size_t kBacklogPageLimit = 300;
inline constexpr size_t kBacklogTrim = 50;

inline std::vector<BacklogPage> gBacklog;

// Counts from the newest page (1) for page-back, from the bottom row for the backlog list; both
// screens start it at 1.
inline int32_t gBacklogPosition = 1;

// Empties the backlog and the current page's lines (a new game, a scene replay).
void ClearBacklog();
// Past 300 pages the 50 oldest go.
void TrimBacklog();
