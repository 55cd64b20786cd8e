/*
 * Deletes the panic overlay's graph and marks it -1.
 */
#include "ui/window/panic_picture.h"

#include "common/message_window.h"
#include "platform/graph.h"

void DeletePanicPicture() {
  DeleteGraph(gPanicGraph);
  gPanicGraph = -1;
}
