/*
 * Writes a folder archive to a seekable stream. The constructor reserves the header with zero
 * bytes. Each AddMember scrambles and appends that member's data at once and records its size and
 * data offset in a node tree held in nodes_, where node 0 is the unnamed root and missing
 * directories are created on the way. Finish lays out the name records, file entries and directory
 * entries after the data, then seeks back to write the real header. The first failure is kept in
 * error_ and makes every later Add or Finish call return false. BuildFolderArchive drives the
 * writer over a string stream.
 */
#include "core/archive/folder_archive_writer.h"

#include <sstream>

#include "common/byte_writer.h"
#include "core/archive/compressed_format.h"
#include "core/archive/packed_member_encoder.h"

namespace {

// Attribute stored for members; on reading, only the directory bit decides IsDirectory.
constexpr uint64_t kFileAttribute = 0x20;

bool IsSeparator(std::string_view path, size_t i, uint32_t code_page) {
  int c = ArchiveAsciiAt(code_page, path, i);
  return c == '\\' || c == '/';
}

// The path's components, split at separators in the archive's code page; a separator at either
// end is ignored.
std::vector<std::string_view> Components(std::string_view path, uint32_t code_page) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop also runs at i == size so that the last component is pushed. For example, "/a//b/"
  // gives a, an empty part and b once the ends are trimmed, and Child then refuses the empty part.
  for (size_t i = 0;; i += ArchiveCharLength(code_page, path, i)) {
    if (i < path.size() && !IsSeparator(path, i, code_page)) continue;
    parts.push_back(path.substr(start, i - start));
    if (i == path.size()) break;
    start = i + ArchiveCharLength(code_page, path, i);
  }
  if (parts.front().empty()) parts.erase(parts.begin());
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// Finds where the last character starts by stepping through whole characters, so a trail byte
// equal to '\\' is not mistaken for a separator.
bool EndsWithSeparator(std::string_view path, uint32_t code_page) {
  size_t last = 0;
  for (size_t i = 0; i < path.size(); i += ArchiveCharLength(code_page, path, i)) last = i;
  return !path.empty() && IsSeparator(path, last, code_page);
}

}  // namespace

FolderArchiveWriter::FolderArchiveWriter(std::ostream& out, FolderArchiveWriterOptions options)
    : out_(out),
      options_(std::move(options)),
      key_(options_.second_key ? SecondFolderArchiveKey()
                               : MakeFolderArchiveKey(options_.key_string)),
      header_size_(options_.version >= 6   ? 48
                   : options_.version >= 4 ? 28
                                           : 24),
      nodes_(1, Node{"", true, 0, 0, std::nullopt, {}}) {
  // A bad version or code page is only recorded; the placeholder header is still written, and
  // every later call fails.
  if (options_.version < 1 || options_.version > kFolderArchiveMaxVersion) {
    Fail("unsupported version " + std::to_string(options_.version));
  } else if (options_.version < 4 && options_.code_page != kDefaultArchiveCodePage) {
    Fail("versions below 4 store names in code page 932 only");
  }
  out_.write(std::string(header_size_, '\0').data(), static_cast<std::streamsize>(header_size_));
}

bool FolderArchiveWriter::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

// Only version 6 has 64-bit fields; in every other version each offset and size must fit 32 bits.
bool FolderArchiveWriter::Fits(uint64_t value) const {
  return options_.version >= 6 || value <= UINT32_MAX;
}

// Returns the index of the child of parent called name, creating it when absent. Names compare by
// their upper-cased record, as the reader's lookup does, so "a.txt" and "A.TXT" clash. An existing
// directory is reused when a directory is wanted; any other match is a duplicate.
std::optional<size_t> FolderArchiveWriter::Child(size_t parent, std::string_view name,
                                                 bool directory) {
  auto record = MakeArchiveNameRecord(name, options_.code_page);
  if (name.empty() || !record) {
    Fail("bad name '" + std::string(name) + "'");
    return std::nullopt;
  }
  for (size_t child : nodes_[parent].children) {
    // other always has a value, since every stored name passed the same record check when Child
    // added it.
    auto other = MakeArchiveNameRecord(nodes_[child].name, options_.code_page);
    if (other->upper != record->upper) continue;
    if (directory && nodes_[child].directory) return child;
    Fail("duplicate name '" + std::string(name) + "'");
    return std::nullopt;
  }
  nodes_.push_back(Node{std::string(name), directory, 0, 0, std::nullopt, {}});
  nodes_[parent].children.push_back(nodes_.size() - 1);
  return nodes_.size() - 1;
}

// Finds or creates each component as a directory, so adding an existing path again succeeds and an
// empty path adds nothing.
bool FolderArchiveWriter::AddDirectory(std::string_view path) {
  if (!error_.empty()) return false;
  std::optional<size_t> node = 0;
  for (std::string_view part : Components(path, options_.code_page)) {
    node = Child(*node, part, true);
    if (!node) return false;
  }
  return true;
}

bool FolderArchiveWriter::AddMember(std::string_view path, std::span<const uint8_t> data) {
  if (!error_.empty()) return false;
  auto parts = Components(path, options_.code_page);
  if (parts.empty() || EndsWithSeparator(path, options_.code_page))
    return Fail("no member name in '" + std::string(path) + "'");
  std::optional<size_t> node = 0;
  // Every component but the last is a directory. The last is a member, so any existing name there
  // fails as a duplicate.
  for (size_t i = 0; i < parts.size() && node; ++i)
    node = Child(*node, parts[i], i + 1 < parts.size());
  if (!node) return false;

  std::vector<uint8_t> bytes;
  // Packing is tried only from version 2, the first layout with a packed-size field, for sizes
  // within 32 bits and data not already compressed. The packed bytes are kept only when strictly
  // smaller: 1000 bytes packing to 1000 stay stored.
  if (options_.pack && options_.version >= 2 && data.size() <= UINT32_MAX &&
      !IsCompressedFormat(data)) {
    bytes = PackMemberBytes(data);
    if (bytes.size() < data.size()) nodes_[*node].packed_size = bytes.size();
  }
  if (!nodes_[*node].packed_size) bytes.assign(data.begin(), data.end());
  nodes_[*node].size = data.size();
  // data_offset counts from the start of the data area, which begins right after the header.
  nodes_[*node].data_offset = data_size_;
  return WriteData(std::move(bytes), data.size());
}

bool FolderArchiveWriter::WriteData(std::vector<uint8_t> bytes, uint64_t member_size) {
  // On failure the node already holds its offsets, but error_ then stops Finish from writing any
  // tables.
  if (!Fits(member_size) || !Fits(data_size_ + bytes.size()))
    return Fail("archive too large for version " + std::to_string(options_.version));
  // Matches the reader's key position: from version 5 the member's unpacked size, earlier its
  // absolute file offset (header plus the data before it).
  uint64_t key_position = options_.version >= 5 ? member_size : header_size_ + data_size_;
  ApplyFolderArchiveKey(bytes, key_position, key_);
  out_.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  data_size_ += bytes.size();
  return true;
}

bool FolderArchiveWriter::Finish() {
  if (!error_.empty()) return false;
  bool wide = options_.version >= 6;
  uint64_t entry_size = wide ? 64 : options_.version >= 2 ? 44 : 40;
  uint64_t dir_entry_size = wide ? 32 : 16;
  uint64_t none = wide ? ~uint64_t{0} : UINT32_MAX;

  // File entries: the root, then each directory's entries together, directories breadth first.
  std::vector<size_t> entries = {0};
  std::vector<size_t> dirs = {0};
  std::vector<size_t> first_entry(nodes_.size()), entry_index(nodes_.size()),
      dir_index(nodes_.size()), parent_dir(nodes_.size(), SIZE_MAX);
  // dirs grows while it is being walked, which gives breadth-first order. Each directory's
  // children become consecutive entries from first_entry, which the reader's ChildOffset relies
  // on.
  for (size_t k = 0; k < dirs.size(); ++k) {
    first_entry[dirs[k]] = entries.size();
    for (size_t child : nodes_[dirs[k]].children) {
      entry_index[child] = entries.size();
      entries.push_back(child);
      if (!nodes_[child].directory) continue;
      dir_index[child] = dirs.size();
      parent_dir[child] = k;
      dirs.push_back(child);
    }
  }

  ByteWriter block;
  auto field = [&](uint64_t value) {
    wide ? block.U64(value) : block.U32(static_cast<uint32_t>(value));
  };
  std::vector<uint64_t> name_offset(nodes_.size());
  // Name records come first, one per entry including the root's empty name. The name as given is
  // padded with zeros to the upper-cased copy's padded length, which always exceeds the name
  // length, so the subtraction cannot wrap.
  for (size_t node : entries) {
    auto record = MakeArchiveNameRecord(nodes_[node].name, options_.code_page);
    name_offset[node] = block.Size();
    block.U16(record->length_units);
    block.U16(record->parity);
    block.Text(record->upper);
    block.Text(nodes_[node].name);
    block.Zeros(record->upper.size() - nodes_[node].name.size());
  }
  uint64_t file_table = block.Size();
  for (size_t node : entries) {
    const Node& n = nodes_[node];
    field(name_offset[node]);
    field(n.directory ? kFolderArchiveDirectoryAttribute : kFileAttribute);
    block.Zeros(24);
    // A directory's data field points at its directory entry in the directory table; a member's
    // holds its data offset.
    field(n.directory ? dir_index[node] * dir_entry_size : n.data_offset);
    field(n.size);
    if (wide || options_.version >= 2) field(n.packed_size.value_or(none));
  }
  uint64_t directory_table = block.Size();
  for (size_t k = 0; k < dirs.size(); ++k) {
    // Directory entry fields: the directory's own file entry, its parent's directory entry (none
    // for the root), its child count and its first child's file-entry offset.
    field(entry_index[dirs[k]] * entry_size);
    field(k == 0 ? none : parent_dir[dirs[k]] * dir_entry_size);
    field(nodes_[dirs[k]].children.size());
    field(first_entry[dirs[k]] * entry_size);
  }
  // The table block follows the data. Its start must fit a field, and its size must fit the 32-bit
  // header field even in the wide layout.
  uint64_t block_start = header_size_ + data_size_;
  if (block.Size() > UINT32_MAX || !Fits(block_start))
    return Fail("archive too large for version " + std::to_string(options_.version));

  std::vector<uint8_t> table = block.Take();
  // Key position 0 from version 5, otherwise the block's file offset, as ReadHeader expects.
  ApplyFolderArchiveKey(table, options_.version >= 5 ? 0 : block_start, key_);
  out_.write(reinterpret_cast<const char*>(table.data()),
             static_cast<std::streamsize>(table.size()));

  ByteWriter header;
  header.Text("DX");
  header.U16(options_.version);
  header.U32(static_cast<uint32_t>(table.size()));
  auto header_field = [&](uint64_t value) {
    wide ? header.U64(value) : header.U32(static_cast<uint32_t>(value));
  };
  // The data-start field is header_size_, so member data begins right after the header.
  header_field(header_size_);
  header_field(block_start);
  header_field(file_table);
  header_field(directory_table);
  if (options_.version >= 4) header_field(options_.code_page);
  std::vector<uint8_t> head = header.Take();
  ApplyFolderArchiveKey(head, 0, key_);
  // Needs a seekable stream: the header goes last because it holds table offsets known only now.
  out_.seekp(0);
  out_.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  out_.flush();
  // A single stream check covers every earlier write, since a failed write leaves the stream in a
  // failed state.
  if (!out_) return Fail("write failed");
  return true;
}

std::vector<uint8_t> BuildFolderArchive(
    const std::vector<std::pair<std::string, std::string>>& members,
    const FolderArchiveWriterOptions& options) {
  std::stringstream stream;
  FolderArchiveWriter writer(stream, options);
  for (const auto& [path, bytes] : members) {
    // A path ending in a separator is added as a directory, and its bytes are ignored.
    bool added =
        EndsWithSeparator(path, options.code_page)
            ? writer.AddDirectory(path)
            : writer.AddMember(
                  path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Any failed add, or a failed Finish, returns an empty vector, and the error text is not
    // passed on.
    if (!added) return {};
  }
  if (!writer.Finish()) return {};
  std::string bytes = stream.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
