// Writes the fuzz targets' seed inputs, made by the project's own writers: fuzz_seeds OUTDIR makes
// OUTDIR/<target>/ for every target. Small, valid inputs let a short run reach past the headers.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/folder_archive_writer.h"
#include "core/archive/packed_member_encoder.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/config_writer.h"
#include "definition_seeds.h"
#include "file_seeds.h"
#include "folder_archive_keys.h"
#include "platform/png_writer.h"
#include "platform/sound_file.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "seed_files.h"
#include "sound/wady_encoder.h"
#include "sound_fixtures.h"
#include "ui/save/slot_file.h"

namespace fs = std::filesystem;

namespace {

// Sources that touch assignments, conditions, calls, jumps, labels, blocks and a choice.
const std::vector<std::string> kSources = {
    "!V1=3+4*2\n@IF V1==14 @CALL sub\n@IF V2<>21 @JMP bad\n@END\n",
    "*top\n!V1=Q100\n@IF V1>50 {\n!V2=V1*2\n}\n@JMP *top\n",
    "@LOOP 3 {\n!V1=V1+1\n}\n@CALL2 other\n@END\n",
};

// One event per line as frame, verb and arguments, with frames rising from 0. scripted_input_fuzz
// traps when a parse returns events out of frame order.
const char kScriptedInput[] =
    "# every verb\n0 move 10 20\n1 click left 30 40\n2 press right 5 5\n3 release right 5 5\n"
    "4 wheel -2\n5 key Space\n6 keydown Left Shift\n7 keyup Left Shift\n8 text あいう\n"
    "9 drop /tmp/a.txt\n10 menu 保存\n11 focus off\n12 focus on\n13 resize 1.5\n14 close\n";

// A file that cannot be opened gives empty bytes.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The sources compiled by the engine's compiler, as stored.
std::vector<Bytes> CompiledScripts(const fs::path& work) {
  // Compiler error reports go to a hook that drops them. A source whose compile does not return 0
  // is left out, so fewer than three scripts may come back.
  SetScriptErrorHook([](int, std::string_view) {});
  std::ofstream(work / "_DEF.S") << "macros\n";
  AddScriptSource((work / "_DEF.S").string());
  std::vector<Bytes> compiled;
  for (size_t i = 0; i < kSources.size(); ++i) {
    // The sources are named S0, S1 and S2 and written next to _DEF.S. Each seed is the file at
    // CompiledScriptPath, as stored on disk.
    std::string name = "S" + std::to_string(i);
    std::ofstream(work / (name + ".S")) << kSources[i];
    AddScriptSource((work / (name + ".S")).string());
    if (CompileScriptFile(name, kCompileAlways) == 0)
      compiled.push_back(ReadFile(CompiledScriptPath((work / (name + ".S")).string())));
  }
  return compiled;
}

// A 16 x 8 picture of 4-byte pixels, 512 bytes in all. Pixel (3, 2) is 48, 64, 1, 255, and the
// right half has 90 as its fourth byte instead of 255.
std::vector<Bytes> Pictures() {
  Bytes bgra;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      bgra.insert(bgra.end(),
                  {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32),
                   static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x < 8 ? 255 : 90)});
  std::vector<Bytes> pictures;
  // Three archive encodings with different stage flags, then a PNG of the same pixels. main sends
  // the first three to archive_image_fuzz and the PNG, which comes last, to image_file_fuzz.
  for (ArchiveImageStages stages :
       {ArchiveImageStages{}, ArchiveImageStages{true, false}, ArchiveImageStages{true, true}})
    pictures.push_back(EncodeArchiveImage(bgra, 16, 8, stages));
  // A stride of 64 is 16 pixels of 4 bytes.
  pictures.push_back(EncodePng(PixelView{bgra.data(), 16, 8, 64}, true));
  return pictures;
}

DecodedSound Tone(uint16_t channels) {
  // Each generated sample is pushed once per channel, so frames are interleaved and the sample
  // count is a multiple of the channel count. sound_decode_fuzz checks that same property on
  // decoded WAVs.
  DecodedSound sound{22050, channels, {}};
  for (int16_t sample : SineWave(22050, 440, 8000, 2205))
    for (uint16_t c = 0; c < channels; ++c) sound.samples.push_back(sample);
  return sound;
}

// A saved game's S block and the start of its string block, as the save writes them: the
// slot file fuzz target's input. `window_kind` 2 keeps the saved window layout on load.
Bytes SlotFileSeed(int32_t window_kind) {
  // These cells are set before EncodeVariables so the encoded S block carries them. They stay set
  // afterwards.
  gSystemVariables[SysCharsPerLine] = 20;
  gSystemVariables[SysTextLines] = 3;
  gSystemVariables[SysSaveWindowKind] = window_kind;
  gSystemVariables[SysSavedTextColumn] = 4;
  gSystemVariables[SysSavedTextLine] = 1;
  gSystemVariables[SysAutoSpeed] = 3;
  const Bytes variables = EncodeVariables();
  // Keeps the last 4,000 bytes, the S block, because slot_file_fuzz copies the first 4,000 input
  // bytes to the end of the file. EncodeVariables must return at least that many bytes.
  Bytes seed(variables.end() - 4000, variables.end());
  SavedStrings strings;
  strings.script = "MAIN";
  strings.speaker = Sjis("名前");
  strings.page_text = Sjis("「一つ目の道を[=]選んだ。」\n[cv v001]二行目の[W30]文章。");
  strings.backlog = {{Sjis("前のページ。"), "BG01", Sjis("名前,v000"), ""}};
  Bytes block = EncodeStringBlock(strings);
  while (!block.empty() && block.back() == 0) block.pop_back();
  seed.insert(seed.end(), block.begin(), block.end());
  return seed;
}

// Message text with every kind of inline tag.
std::vector<Bytes> TaggedTexts() {
  // Each UTF-8 literal is converted to Shift-JIS before it is stored.
  std::vector<Bytes> texts;
  for (const char* utf8 :
       {"「一つ目の道を[=]選んだ。」", "[cv v001]声の[W30]ある[U]ページ[P]次の[~るび]漢字",
        "[F2]大きな[F0][C255,0,0]赤[S10]遅い[E3]効果[NAME 名前]\n二行目",
        "[BG BG01,2][SPR A,1,3][MANP M,1][SE se01][U SE][SEOFF][FLASH 1,2][SHAKE 3,4][FACE F]"}) {
    texts.push_back(ToBytes(Sjis(utf8)));
  }
  return texts;
}

}  // namespace

// Exits 2 on wrong usage, 1 when the scratch folder cannot be made and 0 when everything is
// written. WriteSeeds itself exits 1 on a failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fuzz_seeds OUTDIR\n", stderr);
    return 2;
  }
  fs::path out = fs::absolute(argv[1]);
  // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and then
  // used as the folder path.
  std::string work_name = (fs::temp_directory_path() / "zolt-seeds-XXXXXX").string();
  if (!mkdtemp(work_name.data())) return 1;
  fs::path work = work_name;

  // Compiled scripts and pictures come first because the archives and several targets below reuse
  // them.
  std::vector<Bytes> scripts = CompiledScripts(work);
  std::vector<Bytes> pictures = Pictures();
  std::vector<Bytes> sources;
  for (const std::string& source : kSources) sources.push_back(ToBytes(source));
  Bytes fields = ReadFile(fs::path(ZOLT_SOURCE_DIR) / "demo" / "config.txt");
  FieldsTextError error;
  // The demo config text is one seed as read. Its parsed record becomes config_record_fuzz's seed
  // only when parsing succeeds.
  auto record = ConfigFromFieldsText(
      std::string_view(reinterpret_cast<const char*>(fields.data()), fields.size()), &error);
  std::vector<Bytes> sounds, tracks;
  for (uint16_t channels : {1, 2}) {
    DecodedSound tone = Tone(channels);
    sounds.push_back(WavBytes(tone.rate, channels, tone.samples));
    std::string why;
    // A failed WADY encode only drops that track, so the music archive and wady_stream_fuzz may
    // get fewer seeds or none.
    if (auto track = EncodeWady(tone, {100, 0}, &why)) tracks.push_back(*track);
  }
  std::vector<Bytes> archives;
  // Script archives need a compiled script. With only one compiled, scripts[0] and scripts.back()
  // are the same bytes under two names.
  if (!scripts.empty()) {
    archives.push_back(WriteScriptArchive({{"S0", scripts[0]}}, false));
    archives.push_back(WriteScriptArchive({{"S0", scripts[0]}, {"S1", scripts.back()}}, true));
  }
  archives.push_back(WriteGraphicArchive({{"P", pictures[0]}}));
  if (!tracks.empty()) archives.push_back(WriteMusicArchive({{"M01", tracks[0]}}));
  std::vector<Bytes> folders;
  const FolderArchiveKey key = MakeFolderArchiveKey("");
  // One folder archive per version, all with the same members: backslash paths in mixed case, a
  // 306-byte member, and a name ending in '/' with no contents. A version the builder returns
  // empty for is skipped.
  for (uint16_t version : {1, 4, 5, 6}) {
    FolderArchiveWriterOptions options;
    options.version = version;
    Bytes folder = BuildFolderArchive(
        {{"A\\ONE.TXT", "hello"}, {"a\\B\\TWO.BIN", std::string(300, 'x') + "packed"}, {"D/", ""}},
        options);
    if (folder.empty()) continue;
    UnscrambleFolderArchive(folder, key);
    folders.push_back(folder);
  }
  // Repeated runs give PackMemberBytes something to pack.
  Bytes text = ToBytes("packed members repeat: abcabcabcabcabcabcabc 0123456789 0123456789");

  WriteSeeds(out, "archive_image_fuzz", {pictures.begin(), pictures.begin() + 3});
  WriteSeeds(out, "archive_table_fuzz", archives);
  WriteSeeds(out, "compiled_script_fuzz", scripts);
  WriteSeeds(out, "interpreter_fuzz", scripts);
  WriteSeeds(out, "script_compiler_fuzz", sources);
  WriteSeeds(out, "config_fields_fuzz", {fields});
  WriteSeeds(out, "config_record_fuzz",
             record ? std::vector<Bytes>{*record} : std::vector<Bytes>{});
  WriteSeeds(out, "folder_archive_fuzz", folders);
  std::vector<Bytes> picture_files = PictureFileSeeds();
  picture_files.push_back(pictures.back());
  WriteSeeds(out, "image_file_fuzz", picture_files);
  WriteSeeds(out, "packed_member_fuzz", {PackMemberBytes(text)});
  WriteSeeds(out, "scripted_input_fuzz", {ToBytes(kScriptedInput)});
  WriteSeeds(out, "sound_decode_fuzz", sounds);
  WriteSeeds(out, "wady_stream_fuzz", tracks);
  WriteSeeds(out, "slot_file_fuzz", {SlotFileSeed(0), SlotFileSeed(2)});
  WriteSeeds(out, "text_layout_fuzz", TaggedTexts());
  WriteDefinitionSeeds(out);
  // FileReaderSeeds uses `work`, so it must run before the scratch folder is removed.
  for (const auto& [target, seeds] : FileReaderSeeds(work)) WriteSeeds(out, target.c_str(), seeds);
  fs::remove_all(work);
  return 0;
}
