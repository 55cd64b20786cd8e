/*
 * Opens a FreeType face over a custom stream whose reads go through FontFileReader, not a mapping
 * of the file. The reader keeps eight 16 KiB blocks, aligned to block boundaries and replaced in
 * turn. A request larger than a block goes straight to pread. The stream record and the reader are
 * allocated here and freed by CloseFontFile, which also closes the file, when FreeType closes the
 * stream.
 */
#include "platform/text/read_face.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// A glyph takes a few small reads at nearby places; a few blocks of the file kept in memory
// answer most of them without a system call each.
class FontFileReader {
 public:
  explicit FontFileReader(int file) : file_(file) {}
  ~FontFileReader() { close(file_); }
  FontFileReader(const FontFileReader&) = delete;
  FontFileReader& operator=(const FontFileReader&) = delete;

  unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A request bigger than a block would span blocks anyway, so it bypasses the cache.
    if (count > kBlockBytes) return ReadFile(offset, buffer, count);
    unsigned long done = 0;
    while (done < count) {
      // The block start is the offset rounded down to a block boundary: offset 20000 gives start
      // 16384 and an inside offset of 3616.
      const Block& block = BlockAt((offset + done) / kBlockBytes * kBlockBytes);
      const unsigned long inside = offset + done - block.start;
      // A block read at the end of the file is short (or empty after a failed read), so an offset
      // beyond its bytes ends the read with the bytes copied so far.
      if (inside >= block.bytes.size()) break;  // past the end of the file
      // A request can cross at most one boundary: 1000 bytes at 16000 take 384 from block 0 and
      // then 616 from the block at 16384.
      const unsigned long take = std::min<unsigned long>(count - done, block.bytes.size() - inside);
      std::memcpy(buffer + done, block.bytes.data() + inside, take);
      done += take;
    }
    return done;
  }

 private:
  static constexpr unsigned long kBlockBytes = 16384;
  static constexpr size_t kBlocks = 8;

  struct Block {
    unsigned long start = 0;
    std::vector<unsigned char> bytes;
    bool filled = false;
  };

  unsigned long ReadFile(unsigned long offset, unsigned char* buffer, unsigned long count) const {
    // pread leaves the descriptor's file position alone, so reads at scattered offsets need no
    // seek.
    const ssize_t read = pread(file_, buffer, count, static_cast<off_t>(offset));
    return read < 0 ? 0 : static_cast<unsigned long>(read);
  }

  // A linear search over eight blocks; on a miss, the slot at `next_` is reused, round-robin.
  const Block& BlockAt(unsigned long start) {
    for (const Block& block : blocks_) {
      if (block.filled && block.start == start) return block;
    }
    Block& block = blocks_[next_];
    next_ = (next_ + 1) % kBlocks;
    block.bytes.resize(kBlockBytes);
    // The block is first sized to a full block as a read buffer, then cut to the bytes actually
    // read; a failed read leaves it empty.
    block.bytes.resize(ReadFile(start, block.bytes.data(), kBlockBytes));
    block.start = start;
    block.filled = true;
    return block;
  }

  int file_;
  std::array<Block, kBlocks> blocks_{};
  size_t next_ = 0;
};

unsigned long ReadFontBytes(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                            unsigned long count) {
  // A count of 0 is a seek, which FreeType has checked against the size.
  if (count == 0) return 0;
  return static_cast<FontFileReader*>(stream->descriptor.pointer)->Read(offset, buffer, count);
}

// FreeType closes a stream it was given without freeing it.
void CloseFontFile(FT_Stream stream) {
  delete static_cast<FontFileReader*>(stream->descriptor.pointer);
  delete stream;
}

}  // namespace

FT_Error OpenFaceReadingFile(FT_Library library, const std::string& path, int index,
                             FT_Face* face) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return FT_Err_Cannot_Open_Resource;
  struct stat status {};
  // Empty files are refused: FreeType needs the size in stream->size and would find nothing to
  // read.
  if (fstat(file, &status) != 0 || status.st_size <= 0) {
    close(file);
    return FT_Err_Cannot_Open_Resource;
  }
  // Zeroed, so fields this code does not set start at zero; FreeType calls `read` for every
  // access.
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(status.st_size);
  stream->descriptor.pointer = new FontFileReader(file);
  stream->read = ReadFontBytes;
  stream->close = CloseFontFile;
  FT_Open_Args arguments{};
  arguments.flags = FT_OPEN_STREAM;
  arguments.stream = stream;
  return FT_Open_Face(library, &arguments, index, face);
}
