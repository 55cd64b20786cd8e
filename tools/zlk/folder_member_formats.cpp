/*
 * Checks the files of a folder against the names the engine looks up in the folder archive that
 * folder stands for, and gives a conversion hint for each file it would never find. UnfoundMembers
 * first picks a FolderRule by matching the archive's file name against each stem's numbered names.
 * It then tests each regular file's upper-cased name and relative path with the rule's finds
 * function. For each file that fails, it writes one line with the rule's holds text and its
 * convert hint. Both sides are upper-cased, so case never matters.
 */
#include "folder_member_formats.h"

#include <string_view>

#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "sound/sound_channels.h"

namespace fs = std::filesystem;

namespace {

// A member's file name and its path below the folder, upper-cased, "/" between folders.
struct MemberName {
  std::string file;
  // Holds the whole path below the folder, so a folder part can match too, as ".MP3" does for
  // sound effects.
  std::string path;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Requires at least one character before the extension, so a file named just ".OGG" is not found.
bool EndsWithExtension(std::string_view file, std::string_view extension) {
  return file.size() > extension.size() && file.ends_with(extension);
}

bool FindsVoice(const MemberName& name) {
  return EndsWithExtension(name.file, ".OGG");
}

bool FindsSoundEffect(const MemberName& name) {
  // ".MP3" is matched anywhere in the path, not only as the extension: A.MP3/B and X.MP3.BAK both
  // pass.
  return EndsWithExtension(name.file, ".OGG") || name.path.find(".MP3") != std::string::npos;
}

bool FindsPicture(const MemberName& name) {
  return EndsWithExtension(name.file, ".PNG");
}

bool FindsMovie(const MemberName& name) {
  return EndsWithExtension(name.file, ".MPG");
}

// A frame is NAME + its number + ".JPG", the number from 1 on (zero-padded or not) after a name
// of at least one character: a digit other than 0 ends the name part.
bool FindsFrame(const MemberName& name) {
  // Steps back over the digits before ".JPG", and the first nonzero digit met makes the file a
  // frame; end > 1 keeps at least one character for the name. For A010.JPG the walk meets '0' and
  // then '1', so it is a frame. For A000.JPG the digits run out, so it is not.
  if (!EndsWithExtension(name.file, ".JPG")) return false;
  for (size_t end = name.path.size() - 4; end > 1 && IsDigit(name.path[end - 1]); --end) {
    if (name.path[end - 1] != '0') return true;
  }
  return false;
}

// The path as a shell word.
std::string Shell(const fs::path& path) {
  std::string text = path.string();
  // A word made only of these characters is left bare. Any other word is wrapped in single quotes,
  // with each quote inside written as '\'' so the shell joins the pieces back together.
  if (text.find_first_not_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-") ==
      std::string::npos) {
    return text;
  }
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Gives(const std::string& command, const fs::path& target) {
  return command + " gives " + Shell(target) + " to pack in its place";
}

// Copies the path first, because replace_extension changes its object in place.
fs::path WithExtension(const fs::path& file, const char* extension) {
  return fs::path(file).replace_extension(extension);
}

std::string SoundHint(const fs::path& file) {
  fs::path target = WithExtension(file, ".ogg");
  // Upper-cased so that x.wav and X.WAV choose the same tool.
  std::string extension = ToUpperAscii(file.extension().string());
  // oggenc reads WAV, AIFF and FLAC; anything else goes through ffmpeg.
  if (extension == ".WAV" || extension == ".AIF" || extension == ".AIFF" || extension == ".FLAC") {
    return Gives("oggenc -q 4 " + Shell(file), target);
  }
  return Gives("ffmpeg -i " + Shell(file) + " -c:a libvorbis -q:a 4 " + Shell(target), target);
}

std::string PictureHint(const fs::path& file) {
  fs::path target = WithExtension(file, ".png");
  return Gives("ffmpeg -i " + Shell(file) + " " + Shell(target), target);
}

std::string MovieHint(const fs::path& file) {
  fs::path target = WithExtension(file, ".MPG");
  return Gives("ffmpeg -i " + Shell(file) + " -c:v mpeg1video -c:a mp2 -f mpeg " + Shell(target),
               target);
}

// Ignores its file and returns the same generic hint for every frame.
std::string FrameHint(const fs::path&) {
  return "ffmpeg -i FRAME_%02d.png NAME%d.JPG gives NAME1.JPG, NAME2.JPG, ...";
}

struct FolderRule {
  const char* stem;  // of the archive names, numbered as the engine numbers them
  int count;         // archives of the stem the engine reads
  bool (*finds)(const MemberName& name);
  const char* holds;  // what the engine finds there
  std::string (*convert)(const fs::path& file);
};

// Each stem is expanded by NumberedArchiveName for i from 0 to count - 1, so a rule exists only
// for archive names the engine reads.
const FolderRule kRules[] = {
    {"zt_cv", kFolderArchiveCount, FindsVoice,
     "voices, found only as Ogg Vorbis files named NAME.ogg", SoundHint},
    {"zt_se", kSoundEffectArchiveCount, FindsSoundEffect,
     "sound effects, found only as Ogg Vorbis files named NAME.ogg or as MP3 files named "
     "NAME.mp3 (which scripts name with their .mp3)",
     SoundHint},
    {"zt_pg", kFolderArchiveCount, FindsPicture, "pictures, found only as PNG files named NAME.png",
     PictureHint},
    {"zt_anim", 1, FindsMovie, "the movies of @BG_ANIM, played only as MPEG files named NAME.MPG",
     MovieHint},
    {"zt_jpg", 1, FindsFrame,
     "the frames of @ANIM, found only as JPEG files named NAME + frame number + .JPG", FrameHint},
};

const FolderRule* RuleFor(const fs::path& archive) {
  std::string name = ToUpperAscii(archive.filename().string());
  for (const FolderRule& rule : kRules) {
    // The first stem and number that produce the name pick the rule.
    for (int i = 0; i < rule.count; ++i) {
      if (ToUpperAscii(NumberedArchiveName(rule.stem, i)) == name) return &rule;
    }
  }
  return nullptr;
}

}  // namespace

// An archive with no rule yields no lines. Entries that are not regular files, or whose type
// cannot be read, are skipped.
std::vector<std::string> UnfoundMembers(const fs::path& archive, const fs::path& folder,
                                        const std::vector<fs::directory_entry>& entries) {
  const FolderRule* rule = RuleFor(archive);
  if (rule == nullptr) return {};
  std::vector<std::string> lines;
  for (const fs::directory_entry& entry : entries) {
    std::error_code error;
    if (!entry.is_regular_file(error)) continue;
    // The path is taken relative to folder, so a file in a subfolder is matched as SUB/NAME.EXT in
    // path, while file holds only the last part.
    fs::path relative = entry.path().lexically_relative(folder);
    MemberName name{ToUpperAscii(relative.filename().string()),
                    ToUpperAscii(relative.generic_string())};
    if (rule->finds(name)) continue;
    lines.push_back(entry.path().string() + ": " + archive.filename().string() + " holds " +
                    rule->holds + "; " + rule->convert(entry.path()));
  }
  return lines;
}
