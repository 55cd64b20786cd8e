/*
 * Empties or trims the backlog; one trim removes 50 pages only once, so 301 pages become 251.
 */
#include "ui/backlog/backlog.h"

#include "ui/message/message_page.h"

void ClearBacklog() {
  gBacklog.clear();
  gPageLines.clear();
}

void TrimBacklog() {
  if (gBacklog.size() <= kBacklogPageLimit) return;
  gBacklog.erase(gBacklog.begin(), gBacklog.begin() + kBacklogTrim);
}
