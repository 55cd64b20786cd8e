#include "core/config/sprite_sets.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/param_text.h"
#include "script/definition_place.h"

namespace {

constexpr size_t kMaxBodies = 100;
constexpr size_t kMaxFaces = 300;
constexpr size_t kMaxParts = 300;
// A block's definitions are the product of its lists; beyond this many in one rule file the
// expansion would only eat memory.
constexpr uint64_t kMaxDefinitions = 100000;

struct Element {
  std::string name;
  std::string file;
  int32_t x;
  int32_t y;
};

struct Block {
  std::vector<Element> bodies;
  std::vector<Element> faces;
  std::vector<Element> parts;
  std::vector<Element> second_parts;
};

// Whether the line holds the ASCII word at a character boundary (never inside a double-byte
// character).
bool Holds(std::string_view line, std::string_view word) {
  for (size_t i = 0; i < line.size(); i += CharLength(line, i)) {
    if (line.substr(i, word.size()) == word) return true;
  }
  return false;
}

class SetExpander {
 public:
  SetExpander(std::vector<std::string>& out, std::string_view file) : out_(out), file_(file) {}

  // Line `index` of the file, which the reports name.
  void Line(std::string line, size_t index) {
    index_ = index;
    ToUpperAsciiInPlace(line);
    if (line.empty() || line.find("//") != std::string::npos || line.front() == ';') return;
    if (line.front() == '{') {
      block_ = Block();
      in_block_ = true;
    } else if (line.front() == '}') {
      CloseBlock();
    } else if (Holds(line, "PREFIX:")) {
      SetPrefix(line);
    } else if (Holds(line, "BODY:")) {
      Add(block_.bodies, kMaxBodies, "BODY", line);
    } else if (Holds(line, "FACE:")) {
      Add(block_.faces, kMaxFaces, "FACE", line);
    } else if (Holds(line, "PARTS:")) {
      Add(block_.parts, kMaxParts, "PARTS", line);
    } else if (Holds(line, "PARTS2:")) {
      Add(block_.second_parts, kMaxParts, "PARTS2", line);
    } else if (!in_block_) {
      out_.push_back(std::move(line));
    }
  }

 private:
  void Report(const std::string& text) const { ReportDefinitionFault(file_, index_, text, {}); }

  void SetPrefix(const std::string& line) {
    name_prefix_ = GetParam(line, 1);
    file_prefix_ = GetParam(line, 2);
    gNameVariants.prefixes.push_back(name_prefix_);
    gNameVariants.bodies.emplace_back();
    // Bodies go to the first list of an equal prefix, the one the costume selection finds first.
    for (size_t k = 0; k < gNameVariants.prefixes.size(); ++k) {
      if (gNameVariants.prefixes[k] == name_prefix_) {
        prefix_index_ = k;
        break;
      }
    }
  }

  void Add(std::vector<Element>& list, size_t capacity, std::string_view kind,
           const std::string& line) {
    if (list.size() >= capacity) {
      Report("more than " + std::to_string(capacity) + " " + std::string(kind) +
             " lines in a block: " + line);
      return;
    }
    list.push_back(
        {GetParam(line, 1), GetParam(line, 2), GetParamNumber(line, 3), GetParamNumber(line, 4)});
  }

  // Without its "{" a "}" still makes the definitions of the lists as they stand.
  void CloseBlock() {
    in_block_ = false;
    if (!prefix_index_) {
      Report("block before any PREFIX:");
      return;
    }
    for (const Element& body : block_.bodies) {
      gNameVariants.bodies[*prefix_index_].push_back(body.name);
    }
    uint64_t count = DefinitionCount();
    if (count > kMaxDefinitions - definitions_) {
      Report("block of " + std::to_string(count) + " definitions refused, prefix " + name_prefix_);
      return;
    }
    definitions_ += count;
    for (const Element& body : block_.bodies) EmitBody(body);
  }

  uint64_t DefinitionCount() const {
    uint64_t bodies = block_.bodies.size();
    uint64_t parts = block_.parts.size();
    if (block_.faces.empty()) return bodies * parts;
    uint64_t per_face = parts == 0 ? 1 : parts * std::max<uint64_t>(1, block_.second_parts.size());
    return bodies * block_.faces.size() * per_face;
  }

  void EmitBody(const Element& body) {
    if (block_.faces.empty()) {
      for (const Element& part : block_.parts) Definition({&body, &part});
      return;
    }
    for (const Element& face : block_.faces) {
      if (block_.parts.empty()) {
        Definition({&body, &face});
        continue;
      }
      for (const Element& part : block_.parts) {
        if (block_.second_parts.empty()) {
          Definition({&body, &face, &part});
          continue;
        }
        for (const Element& second : block_.second_parts) {
          Definition({&body, &face, &part, &second});
        }
      }
    }
  }

  // The name line, then a layer line per element. The first two layers (body, then face or, in a
  // block without faces, part) are written even with an empty file name; later parts only with a
  // file.
  void Definition(std::initializer_list<const Element*> elements) {
    std::string name = "#" + name_prefix_;
    for (const Element* element : elements) name += element->name;
    out_.push_back(std::move(name));
    size_t index = 0;
    for (const Element* element : elements) {
      if (index++ < 2 || !element->file.empty()) out_.push_back(LayerLine(*element));
    }
  }

  std::string LayerLine(const Element& element) const {
    std::string line = file_prefix_ + element.file;
    if (element.x != 0 || element.y != 0) {
      line += "," + std::to_string(element.x) + "," + std::to_string(element.y);
    }
    return line;
  }

  std::vector<std::string>& out_;
  std::string_view file_;
  size_t index_ = kNoDefinitionLine;
  std::string name_prefix_;
  std::string file_prefix_;
  std::optional<size_t> prefix_index_;
  bool in_block_ = false;
  Block block_;
  uint64_t definitions_ = 0;
};

}  // namespace

void ExpandSpriteSetDefinitions(std::span<const std::string> lines, int mode) {
  if (mode != kSpriteSetSprites && mode != kSpriteSetBackgrounds) {
    ReportScriptError(1, "SPRSET: unknown mode " + std::to_string(mode));
    return;
  }
  if (mode == kSpriteSetSprites) {
    gNameVariants = NameVariants();
    gSpriteRunDone = true;
  } else if (!gSpriteRunDone) {
    // A title may have no sprite rules; its background prefixes then start the list.
    ReportScriptError(1, "BGSET: expanded without a sprite set");
  }
  std::vector<std::string>& out = mode == kSpriteSetSprites ? gSpriteDefs : gBackgroundDefs;
  out.clear();
  SetExpander expander(out, mode == kSpriteSetSprites ? "_sprset" : "_bgset");
  // The compiler keeps a "#RULE_SPR2"-style marker as the first line and drops "#RULE_SPR".
  size_t first = !lines.empty() && ToUpperAscii(lines[0]).starts_with("#RULE") ? 1 : 0;
  for (size_t i = first; i < lines.size(); ++i) expander.Line(lines[i], i);
}
