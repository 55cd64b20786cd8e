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
  FieldsTextError error;
  auto record = ConfigFromFieldsText(text, &error);
  if (!record) {
    std::fprintf(stderr, "%s:%zu: %s\n", args[0], error.line, error.message.c_str());
    return 1;
  }
  // Whole or not at all: a failed write leaves an older record as it was.
  ReplacingFileWriter out(args[1], 0666);
  if (!out.Write(record->data(), record->size()) || !out.Commit()) {
    std::fprintf(stderr, "zlk: cannot write %s: %s\n", args[1], std::strerror(errno));
    return 1;
  }
  return 0;
}

const ZlkCommand kMakeConfig(
    "make-config", "make-config FIELDS.txt _CONFIG.ZLK",
    "Writes the configuration record _CONFIG.ZLK from a text of \"field = value\" lines (#\n"
    "comments); a wrong line is shown as FIELDS.txt:LINE: why (an unknown field with the\n"
    "nearest known one, a number out of range with the field's range). A save thumbnail larger\n"
    "than the screen, more than 20 save pages or more than 200 save slots are refused.\n",
    MakeConfig);

}  // namespace
