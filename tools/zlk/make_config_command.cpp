/*
 * Runs zlk make-config. It reads the whole fields text and builds a configuration record with
 * ConfigFromFieldsText. Every error and warning is printed as FILE:LINE, and the record is written
 * through ReplacingFileWriter only when one was built.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/config/config_writer.h"
#include "platform/replacing_file_writer.h"
#include "zlk_command.h"

namespace {

// Exits with 2 for wrong arguments and with 1 for unreadable input, rejected fields or a failed
// write.
int MakeConfig(std::span<char* const> args) {
  if (args.size() != 2) {
    std::fputs("usage: zlk make-config FIELDS.txt _CONFIG.ZLK\n", stderr);
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zlk: cannot read %s\n", args[0]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FieldsTextReport report;
  // All errors and warnings are printed before the outcome is decided. A record that has only
  // warnings is still written, while no record means exit 1 with nothing written.
  auto record = ConfigFromFieldsText(text, &report);
  for (const FieldsTextError& error : report.errors) {
    std::fprintf(stderr, "%s:%zu: %s\n", args[0], error.line, error.message.c_str());
  }
  for (const FieldsTextError& warning : report.warnings) {
    std::fprintf(stderr, "%s:%zu: warning: %s\n", args[0], warning.line, warning.message.c_str());
  }
  if (!record) return 1;
  // Whole or not at all: a failed write leaves an older record as it was.
  ReplacingFileWriter out(args[1], 0666);
  // Both Write and Commit must succeed. errno is read straight after the failure to name its
  // cause.
  if (!out.Write(record->data(), record->size()) || !out.Commit()) {
    std::fprintf(stderr, "zlk: cannot write %s: %s\n", args[1], std::strerror(errno));
    return 1;
  }
  return 0;
}

const ZlkCommand kMakeConfig(
    "make-config", "make-config FIELDS.txt _CONFIG.ZLK",
    "Writes the configuration record _CONFIG.ZLK from a text of \"field = value\" lines (#\n"
    "comments); every wrong line is shown as FIELDS.txt:LINE: why (an unknown field with the\n"
    "nearest known one, a number out of range with the field's range). A screen size preset\n"
    "outside 0..3 with no screen size, a save thumbnail larger than the screen, more than 20\n"
    "save pages, more than 200 save slots or an auto-save or quick-save ring past slot 200 are\n"
    "refused; a ring page past save_pages, which no page of the load screen shows, is written\n"
    "with a warning.\n",
    MakeConfig);

}  // namespace
