// The table-archive reader on arbitrary files, for every archive kind.
#include <cstdint>
#include <cstdlib>

#include "core/archive/archive_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kArchiveHeaderSize) return 0;
  std::span<const uint8_t> file(data, size);
  ArchiveHeader header =
      ParseArchiveHeader(std::span<const uint8_t, kArchiveHeaderSize>(data, kArchiveHeaderSize));
  for (ArchiveKind kind : {ArchiveKind::kScript, ArchiveKind::kGraphic, ArchiveKind::kMusic}) {
    ArchiveTable table;
    table.file_name = "f";
    if (!ArchiveMarkAccepted(kind, header) || !ArchiveTableFits(header, kind, size, table))
      continue;
    ParseArchiveEntries(header, kind, file.subspan(kArchiveHeaderSize), size, table);
    for (int i = 0; i < table.Count(); ++i) {
      // Every entry kept lies inside the file, and looking its name up finds an entry of it.
      if (uint64_t(table.offsets[i]) + uint64_t(table.sizes[i]) > size) std::abort();
      int found = table.Find(table.names[i]);
      if (found < 0 || found > i || table.names[found] != table.names[i]) std::abort();
    }
  }
  return 0;
}
