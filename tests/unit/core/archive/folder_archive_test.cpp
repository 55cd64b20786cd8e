/*
 * Checks the folder-archive reader: opening and validating a file, looking up members by path,
 * reading stored and packed members, listing the tree, and the key, code-page and name-record
 * helpers. Archives are built by BuildFolderArchive and written to a temp file, which
 * OpenedArchive opens. ReadMember is the shared path: FindArchiveEntry, then
 * ReadFolderArchiveMember. The round-trip tests run for versions 1, 4, 5 and 6, while the other
 * tests flip or cut bytes to show what is refused.
 */
#include "core/archive/folder_archive.h"

#include <gtest/gtest.h>

#include <random>

#include "common/sjis.h"
#include "core/archive/folder_archive_writer.h"
#include "memory_file.h"
#include "sample_bytes.h"
#include "temp_dir.h"

namespace {

std::string ReadMember(const FolderArchive& archive, std::string_view path) {
  auto entry = FindArchiveEntry(archive, path);
  if (!entry) return "<none>";
  std::vector<uint8_t> bytes;
  if (!ReadFolderArchiveMember(archive, *entry, bytes)) return "<damaged>";
  return std::string(bytes.begin(), bytes.end());
}

// Owns the TempDir so the archive file outlives the opened archive. result stays -1 unless
// OpenFolderArchive runs, and an empty key_string opens with the built-in keys.
struct OpenedArchive {
  TempDir dir;
  FolderArchive archive;
  int result = -1;

  explicit OpenedArchive(const std::vector<uint8_t>& bytes, std::string_view key_string = {}) {
    result = OpenFolderArchive(archive, dir.Write("a.zlk", bytes).string(), key_string);
  }
};

// Code page 932 is the default unless a test asks for another.
FolderArchiveWriterOptions Options(uint16_t version, uint32_t code_page = 932) {
  FolderArchiveWriterOptions options;
  options.version = version;
  options.code_page = code_page;
  return options;
}

FolderArchiveWriterOptions SecondKey() {
  FolderArchiveWriterOptions options;
  options.second_key = true;
  return options;
}

FolderArchiveWriterOptions KeyString(std::string key_string) {
  FolderArchiveWriterOptions options;
  options.key_string = std::move(key_string);
  return options;
}

// Random bytes gain nothing from packing and stay stored, while repetitive text packs. The check
// that kStored has no packed_size relies on this.
const std::string kStored = RandomBytes(3000, 1);
const std::string kPacked = RepetitiveText(20000);

// Covers mixed separators, Shift-JIS names with awkward trail bytes, a directory given by a
// trailing backslash, and an empty file.
std::vector<std::pair<std::string, std::string>> SampleMembers() {
  return {
      {"A01.ogg", kStored},
      {"sub\\deeper/Packed.bin", kPacked},
      {Sjis("ソ表\\ツホ.png"), "trail bytes"},
      {Sjis("ａ.txt"), "full-width small a"},
      {"empty\\", ""},
      {"zero.bin", ""},
  };
}

}  // namespace

class FolderArchiveRoundTrip : public testing::TestWithParam<uint16_t> {};

TEST_P(FolderArchiveRoundTrip, FindsEveryMemberAsWritten) {
  OpenedArchive opened(BuildFolderArchive(SampleMembers(), Options(GetParam())));
  ASSERT_EQ(opened.result, 0);
  const FolderArchive& archive = opened.archive;
  EXPECT_EQ(archive.version, GetParam());

  EXPECT_EQ(ReadMember(archive, "A01.ogg"), kStored);
  // ASCII letters match whatever their case.
  EXPECT_EQ(ReadMember(archive, "a01.OGG"), kStored);
  // Either separator works, and a leading separator is ignored.
  EXPECT_EQ(ReadMember(archive, "sub/deeper\\packed.BIN"), kPacked);
  EXPECT_EQ(ReadMember(archive, "\\SUB\\DEEPER\\PACKED.BIN"), kPacked);
  // Trail bytes 0x5C are no separators, trail bytes 0x61..0x7A are never upper-cased.
  EXPECT_EQ(ReadMember(archive, Sjis("ソ表/ツホ.PNG")), "trail bytes");
  EXPECT_EQ(ReadMember(archive, Sjis("ａ.txt")), "full-width small a");
  // The full-width letter is not case-folded, so its upper-case form finds nothing.
  EXPECT_EQ(ReadMember(archive, Sjis("Ａ.txt")), "<none>");
  EXPECT_EQ(ReadMember(archive, "zero.bin"), "");

  // A path naming a directory, with or without a trailing separator, is not a member.
  EXPECT_EQ(ReadMember(archive, "sub\\deeper\\"), "<none>");
  EXPECT_EQ(ReadMember(archive, "sub\\"), "<none>");
  EXPECT_EQ(ReadMember(archive, "sub"), "<none>");  // a directory is no member
  EXPECT_EQ(ReadMember(archive, "empty"), "<none>");
  EXPECT_EQ(ReadMember(archive, "missing\\A01.ogg"), "<none>");
  // A prefix of a stored name does not match.
  EXPECT_EQ(ReadMember(archive, "A01.og"), "<none>");

  auto stored = FindArchiveEntry(archive, "A01.ogg");
  auto packed = FindArchiveEntry(archive, "sub\\deeper\\Packed.bin");
  ASSERT_TRUE(stored && packed);
  EXPECT_FALSE(stored->packed_size.has_value());
  // Version 1 has no packed-size field, so everything is stored.
  EXPECT_EQ(packed->packed_size.has_value(), GetParam() >= 2);
  EXPECT_EQ(packed->size, kPacked.size());
}

// Expected order is level by level: every root entry in written order, then the second level, then
// sub\deeper\Packed.bin. Names keep their stored case.
TEST_P(FolderArchiveRoundTrip, ListsTheTreeWithStoredNames) {
  OpenedArchive opened(BuildFolderArchive(SampleMembers(), Options(GetParam())));
  ASSERT_EQ(opened.result, 0);
  std::vector<std::string> paths;
  for (const auto& listing : ListFolderArchive(opened.archive)) {
    std::string path;
    // Joins the names with backslashes and marks directories with a trailing one.
    for (const std::string& name : listing.names) path += (path.empty() ? "" : "\\") + name;
    paths.push_back(path + (listing.entry.IsDirectory() ? "\\" : ""));
  }
  std::vector<std::string> expected = {
      "A01.ogg",  "sub\\",         Sjis("ソ表\\"),         Sjis("ａ.txt"),           "empty\\",
      "zero.bin", "sub\\deeper\\", Sjis("ソ表\\ツホ.png"), "sub\\deeper\\Packed.bin"};
  EXPECT_EQ(paths, expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, FolderArchiveRoundTrip, testing::Values(1, 4, 5, 6));

TEST(FolderArchive, RefusesWhatIsNoReadableArchive) {
  TempDir dir;
  FolderArchive archive;
  // A missing path, a directory, and a one-byte file are all refused with -1.
  EXPECT_EQ(OpenFolderArchive(archive, (dir.Path() / "missing.zlk").string()), -1);
  EXPECT_EQ(OpenFolderArchive(archive, dir.Path().string()), -1);
  EXPECT_EQ(OpenFolderArchive(archive, dir.Write("short.zlk", "D").string()), -1);

  std::vector<uint8_t> bytes = BuildFolderArchive({{"a", "b"}}, Options(6));
  auto version7 = bytes;
  version7[2] ^= 6 ^ 7;  // the version word is scrambled; flip its plain value 6 to 7
  EXPECT_EQ(OpenFolderArchive(archive, dir.Write("v7.zlk", version7).string()), -1);
  auto bad_magic = bytes;
  // One flipped bit in the mark is refused. The untouched copy below still opens, so each refusal
  // comes from its own change.
  bad_magic[1] ^= 1;
  EXPECT_EQ(OpenFolderArchive(archive, dir.Write("magic.zlk", bad_magic).string()), -1);
  EXPECT_EQ(OpenFolderArchive(archive, dir.Write("v6.zlk", bytes).string()), 0);
}

TEST(FolderArchive, TriesTheSecondKeyAndHonoursAKeyString) {
  // The archive opens without a key string, and the reader records which key worked.
  OpenedArchive second(BuildFolderArchive({{"x.bin", kPacked}}, SecondKey()));
  ASSERT_EQ(second.result, 0);
  EXPECT_EQ(second.archive.key, SecondFolderArchiveKey());
  EXPECT_EQ(ReadMember(second.archive, "X.BIN"), kPacked);

  auto keyed = BuildFolderArchive({{"x.bin", kStored}}, KeyString("secret"));
  // An archive written with a key string does not open without it.
  EXPECT_EQ(OpenedArchive(keyed).result, -1);
  OpenedArchive with_key(keyed, "secret");
  ASSERT_EQ(with_key.result, 0);
  EXPECT_EQ(ReadMember(with_key.archive, "x.bin"), kStored);
}

TEST(FolderArchive, KeysRepeatTheKeyStringAndDifferFromEachOther) {
  // Keys are 12 bytes built from the string repeated: "abc" equals "abcabcabcabc", and characters
  // past the twelfth are dropped.
  EXPECT_EQ(MakeFolderArchiveKey("abc"), MakeFolderArchiveKey("abcabcabcabc"));
  EXPECT_EQ(MakeFolderArchiveKey("abcdefghijklmnop"), MakeFolderArchiveKey("abcdefghijkl"));
  EXPECT_NE(MakeFolderArchiveKey(""), MakeFolderArchiveKey("abc"));
  EXPECT_NE(MakeFolderArchiveKey(""), SecondFolderArchiveKey());

  std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  FolderArchiveKey key = MakeFolderArchiveKey("");
  // Position 11 keys the first byte with key[11] and then wraps to key[0]. Because keying is XOR,
  // applying it a second time restores the bytes.
  ApplyFolderArchiveKey(bytes, 11, key);
  EXPECT_EQ(bytes[0], 1 ^ key[11]);
  EXPECT_EQ(bytes[1], 2 ^ key[0]);
  ApplyFolderArchiveKey(bytes, 11, key);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST(FolderArchive, SettlesTheCodePageOfTheNames) {
  struct Case {
    uint16_t version;
    uint32_t stored;
    uint32_t used;
  };
  // Stored code pages 65001, 936 and 1200 are kept, while 1234 and 0 fall back to 932.
  for (Case c :
       {Case{4, 65001, 65001}, {5, 936, 936}, {6, 1200, 1200}, {5, 1234, 932}, {4, 0, 932}}) {
    OpenedArchive opened(BuildFolderArchive({{"a", "b"}}, Options(c.version, c.stored)));
    ASSERT_EQ(opened.result, 0);
    EXPECT_EQ(opened.archive.code_page, c.used) << c.version << " " << c.stored;
  }
  // With a UTF-8 code page, UTF-8 names are found through backslashes and an upper-case extension.
  OpenedArchive utf8(BuildFolderArchive({{"ボイス/声.ogg", "utf-8 names"}}, Options(5, 65001)));
  EXPECT_EQ(ReadMember(utf8.archive, "ボイス\\声.OGG"), "utf-8 names");
}

TEST(FolderArchive, NameRecordsPadToWholeUnitsWithAZero) {
  struct Case {
    std::string name;
    uint16_t units;
    std::string upper;
  };
  // Records count 4-byte units and always hold a zero byte after the name. "abc" plus the zero
  // fills one unit, while "abcd" needs 5 bytes and so takes two units. A name with a backslash
  // records only the part before it.
  for (const Case& c : {Case{"abc", 1, std::string("ABC\0", 4)},
                        {"abcd", 2, std::string("ABCD\0\0\0\0", 8)},
                        {"", 1, std::string(4, '\0')},
                        {"ab\\cd", 1, std::string("AB\0\0", 4)},
                        {Sjis("ツ"), 1, Sjis("ツ") + std::string(2, '\0')}}) {
    auto record = MakeArchiveNameRecord(c.name, 932);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->length_units, c.units) << c.name;
    EXPECT_EQ(record->upper, c.upper) << c.name;
  }
  // For "ab" the parity is the sum of the upper-cased bytes, 'A' + 'B'.
  EXPECT_EQ(MakeArchiveNameRecord("ab", 932)->parity, 'A' + 'B');
  // 0x3FFFB bytes plus the zero fill 0xFFFF units, the most a 16-bit count holds. One byte more
  // would round up to 0x10000 units, so that name is refused.
  EXPECT_FALSE(MakeArchiveNameRecord(std::string(0x3FFFC, 'a'), 932));
  EXPECT_TRUE(MakeArchiveNameRecord(std::string(0x3FFFB, 'a'), 932));
}

// Every flipped byte of an archive either fails to open, fails the member or reads something;
// none may read out of bounds (the sanitizers watch). A truncated archive has lost its tables,
// which come last, and never opens.
TEST(FolderArchive, DamagedArchivesNeverReadOutOfBounds) {
  // One MemoryFile is reused; each Set replaces its contents.
  MemoryFile file;
  for (uint16_t version : {1, 5, 6}) {
    SCOPED_TRACE(version);
    auto bytes = BuildFolderArchive({{"d\\e\\f.bin", RepetitiveText(300)},
                                     {"g.bin", "plain"},
                                     {"d\\h.bin", RandomBytes(40, 2)}},
                                    Options(version));
    size_t opened = 0;
    size_t read = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // The prefixes run from 0 to size-1 bytes, so the complete archive is never among the
      // truncated ones.
      file.Set(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(i)));
      FolderArchive truncated;
      EXPECT_NE(OpenFolderArchive(truncated, file.Path()), 0) << "cut at " << i;

      std::vector<uint8_t> flipped = bytes;
      flipped[i] ^= 0x5A;
      file.Set(flipped);
      FolderArchive archive;
      if (OpenFolderArchive(archive, file.Path()) != 0) continue;
      ++opened;
      ReadMember(archive, "d\\e\\f.bin");
      ReadMember(archive, "g.bin");
      for (const auto& listing : ListFolderArchive(archive)) {
        std::vector<uint8_t> out;
        if (ReadFolderArchiveMember(archive, listing.entry, out)) ++read;
      }
    }
    // Most flips land in member data or unread fields: the reading paths did run.
    EXPECT_GT(opened, bytes.size() / 2);
    // Each opened archive lists several members, so successful reads should outnumber opened
    // archives.
    EXPECT_GT(read, opened);
  }
}

TEST(FolderArchive, ListingsKeepWideNamesWhole) {
  // Each name is "Ab" converted into the code page's charset. For 1200 (UTF-16) every letter comes
  // with a zero byte, which the listing must keep inside the single name.
  for (uint32_t code_page : {1200u, 1201u, 32766u, 32767u}) {
    std::string name = ConvertText("Ab", "CP932", ArchiveCodePageCharset(code_page)).value_or("");
    OpenedArchive opened(BuildFolderArchive({{name, "x"}}, Options(5, code_page)));
    ASSERT_EQ(opened.result, 0) << code_page;
    auto listing = ListFolderArchive(opened.archive);
    ASSERT_EQ(listing.size(), 1u) << code_page;
    EXPECT_EQ(listing[0].names, std::vector<std::string>{name}) << code_page;
    EXPECT_EQ(ReadMember(opened.archive, name), "x") << code_page;
  }
}

TEST(FolderArchive, AMemberWhoseDataLiesOutsideTheFileFails) {
  auto bytes = BuildFolderArchive({{"a.bin", kStored}}, Options(4));
  OpenedArchive opened(bytes);
  ASSERT_EQ(opened.result, 0);
  auto entry = FindArchiveEntry(opened.archive, "a.bin");
  ASSERT_TRUE(entry);
  std::vector<uint8_t> out;
  // A size equal to the whole file, or UINT32_MAX, cannot fit after the member's start, so both
  // the bounds check and the read refuse it.
  for (uint64_t size : {uint64_t{opened.archive.file_size}, uint64_t{UINT32_MAX}}) {
    auto damaged = *entry;
    damaged.size = size;
    EXPECT_FALSE(MemberDataInFile(opened.archive, damaged));
    EXPECT_FALSE(ReadFolderArchiveMember(opened.archive, damaged, out));
  }
  // A packed member claiming more than its stream can expand to is refused before allocating.
  auto packed = *entry;
  // 100 packed bytes claiming 204900 unpacked bytes.
  packed.packed_size = 100;
  packed.size = 100 * 2049;
  EXPECT_FALSE(ReadFolderArchiveMember(opened.archive, packed, out));
}

TEST(FolderArchive, MemberDataKeyPositionsDependOnTheVersion) {
  FolderArchiveKey key = MakeFolderArchiveKey("");
  // Data is left unpacked so the keyed bytes can be checked directly. Bytes 0 and 1 are the mark
  // 'D' 'X' keyed from key[0]. The data byte at 28 uses key[4] in version 4 (28 % 12) and key[3]
  // in version 5, and two bytes later key[6] and key[5].
  for (uint16_t version : {4, 5}) {
    FolderArchiveWriterOptions options = Options(version);
    options.pack = false;
    auto bytes = BuildFolderArchive({{"m", "ABC"}}, options);
    ASSERT_GT(bytes.size(), 31u);
    EXPECT_EQ(bytes[0], 'D' ^ key[0]);
    EXPECT_EQ(bytes[1], 'X' ^ key[1]);
    // The data follows the 28-byte header: version 4 keys it by file offset, version 5 from the
    // member's size (3) on.
    size_t first = version == 4 ? 28 % 12 : 3;
    EXPECT_EQ(bytes[28], 'A' ^ key[first]) << version;
    EXPECT_EQ(bytes[30], 'C' ^ key[first + 2]) << version;
  }
}
