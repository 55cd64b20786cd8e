/*
 * Loads, rebuilds and frees every picture and sound of the battle from fixed name tables, into
 * gBattleImages and into gBattleSounds by slot. ForEachPicture lists the image pairs once, so
 * freeing and graph building reach the same set, while the two masks are kept as bare weight
 * arrays outside that list and reset by hand. Effect frames are stored back to back, and
 * BattleEffectGraph finds a frame by summing the frame counts of the sequences before it.
 */
#include "extras/battle/battle_resources.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "extras/battle/battle_sounds.h"
#include "platform/soft_image.h"
#include "platform/sound_handles.h"
#include "sound/sound_channels.h"
#include "ui/window/system_picture.h"

namespace {

// A run of numbered frames: format takes the frame number from 1, and drawn picks
// LoadExpectedImagePair over LoadImagePair.
struct EffectSequence {
  const char* format;
  int frames;
  bool drawn;
};

// In BattleEffect order; the frames lie one after another in gBattleImages.effects.
// A sequence never drawn is loaded all the same, and a title may leave it out.
constexpr std::array<EffectSequence, 9> kEffects = {{{"ef_201_%02d", 15, true},
                                                     {"ef_206_%02d", 15, true},
                                                     {"ef_207_%02d", 16, true},
                                                     {"ef_211_%02d", 8, true},
                                                     {"ef_212_%02d", 13, false},
                                                     {"ef_250_%02d", 6, true},
                                                     {"ef_251_%02d", 6, true},
                                                     {"ef_260_%02d", 8, true},
                                                     {"defence%d", 4, true}}};

// One letter per button state, appended to each button's name: state 0 of the guard button loads
// BTN_GDA.
constexpr std::array<char, kBattleButtonStates> kStateLetters = {'A', 'B', 'C', 'D'};

// Sound-effect slots with a sound; the others stay -1.
struct SlotName {
  int slot;
  const char* name;
};
// Slots 0 to 3 load the same names as the four pooled kinds below.
constexpr std::array<SlotName, 9> kSoundEffects = {{{0, "bSE0059"},
                                                    {1, "bSE0058"},
                                                    {2, "bSE0054"},
                                                    {3, "bSE0056"},
                                                    {4, "bSE0060"},
                                                    {5, "bSE0061"},
                                                    {6, "bSE0066"},
                                                    {8, "bSE0055"},
                                                    {9, "bSE0057"}}};
// Each kind's name is loaded into every copy of its pool, so each copy holds a handle of its own.
constexpr std::array<const char*, kBattlePoolKinds> kPooled = {"bSE0059", "bSE0058", "bSE0054",
                                                               "bSE0056"};

constexpr std::array<SlotName, 5> kVoices0 = {
    {{0, "bSE0010"}, {1, "bSE0011"}, {10, "bSE0017"}, {12, "bSE0018"}, {14, "bSE0019"}}};
constexpr std::array<SlotName, 5> kVoices1 = {
    {{0, "bSE0030"}, {1, "bSE0031"}, {10, "bSE0037"}, {12, "bSE0038"}, {14, "bSE0039"}}};
// PLAYER 2 keeps both sets: slots 0-1 from the first and 2-3 from the second, while slots 10-15
// alternate between them, so PairedVoice's slot + 1 reaches the second set's voice of the same
// kind.
constexpr std::array<SlotName, 10> kVoices2 = {{{0, "bSE0010"},
                                                {1, "bSE0011"},
                                                {2, "bSE0030"},
                                                {3, "bSE0031"},
                                                {10, "bSE0017"},
                                                {11, "bSE0037"},
                                                {12, "bSE0018"},
                                                {13, "bSE0038"},
                                                {14, "bSE0019"},
                                                {15, "bSE0039"}}};

// Sum of the frame counts before effect: the third sequence starts at 15 + 15 = 30, and all nine
// take 91 frames.
int EffectStart(BattleEffect effect) {
  int start = 0;
  for (int k = 0; k < static_cast<int>(effect); ++k)
    start += kEffects[static_cast<size_t>(k)].frames;
  return start;
}

std::string Numbered(const char* format, int number) {
  std::array<char, 32> name{};
  // Names longer than 31 characters are cut; "ef_201_%02d" with 3 gives ef_201_03 and "defence%d"
  // with 2 gives defence2.
  std::snprintf(name.data(), name.size(), format, number);
  return name.data();
}

// Every picture of the battle in one list, for loading, graphs and freeing alike.
template <typename Visit>
void ForEachPicture(Visit visit) {
  BattleImages& images = gBattleImages;
  // The plates and the portrait picture are made elsewhere but are freed and given graphs here
  // with the rest.
  for (ImagePair* pair :
       {&images.background, &images.frame, &images.hp_left, &images.hp_right, &images.gauge,
        &images.charging, &images.damage_left, &images.damage_right, &images.plate_left,
        &images.plate_right, &images.portraits}) {
    visit(*pair);
  }
  for (auto& states : images.buttons) {
    for (ImagePair& pair : states) visit(pair);
  }
  for (ImagePair& pair : images.bullets) visit(pair);
  for (ImagePair& pair : images.effects) visit(pair);
}

void LoadButtons() {
  for (size_t state = 0; state < kBattleButtonStates; ++state) {
    const std::string letter(1, kStateLetters[state]);
    // The three middle buttons load the same BTN1 picture, each into a pair of its own.
    std::array<std::string, kBattleButtons> names = {
        "BTN_GD" + letter, "BTN1" + letter, "BTN1" + letter, "BTN1" + letter, "BTN_SP" + letter};
    for (size_t i = 0; i < kBattleButtons; ++i) {
      LoadExpectedImagePair(gBattleImages.buttons[i][state], names[i], false);
    }
  }
}

void LoadEffects() {
  size_t frame = 0;
  for (const EffectSequence& sequence : kEffects) {
    // Both loaders have the same signature, so the choice decays to one function pointer.
    const auto load = sequence.drawn ? LoadExpectedImagePair : LoadImagePair;
    for (int number = 1; number <= sequence.frames; ++number) {
      // frame runs on across sequences, filling effects in the same order EffectStart counts them.
      load(gBattleImages.effects[frame++], Numbered(sequence.format, number), false);
    }
  }
}

// A mask is read only where the portraits are composed, and only its blue bytes: a quarter of the
// picture is kept for the whole battle.
void LoadMask(BattleMask& mask, std::string_view name) {
  ImagePair picture;
  LoadExpectedImagePair(picture, name, false);
  // Cleared first, so an unreadable picture leaves an empty mask, which BlendByMask skips.
  mask = {};
  int width = 0, height = 0;
  if (const uint32_t* pixels = ReadSoftImagePixels(picture.image, &width, &height)) {
    mask.width = width;
    mask.height = height;
    mask.weights.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < mask.weights.size(); ++i) {
      // The low byte of each pixel, blue in ARGB, is the weight; a weight of 0 leaves that
      // portrait pixel untouched.
      mask.weights[i] = static_cast<uint8_t>(pixels[i] & 0xFFu);
    }
  }
  // The full picture is not kept once its weights are copied.
  FreeImagePair(picture);
}

void LoadPictures() {
  BattleImages& images = gBattleImages;
  LoadButtons();
  LoadExpectedImagePair(images.bullets[0], "BULLET1", false);
  LoadExpectedImagePair(images.bullets[1], "BULLET2", false);
  LoadExpectedImagePair(images.background, gBattleDefinition.background, false);
  LoadExpectedImagePair(images.frame, "btl_frame", false);
  LoadMask(images.mask_left, "bt_mask_l");
  LoadMask(images.mask_right, "bt_mask_r");
  LoadExpectedImagePair(images.hp_left, "bt_hp_l", false);
  LoadExpectedImagePair(images.hp_right, "bt_hp_r", false);
  LoadExpectedImagePair(images.gauge, "bt_chargegauge", false);
  LoadExpectedImagePair(images.charging, "btl_frame_chg", false);
  LoadExpectedImagePair(images.damage_left, "btl_frame_dmg_l", false);
  LoadExpectedImagePair(images.damage_right, "btl_frame_dmg_r", false);
  LoadEffects();
  int width = 0;
  images.damage_right_width =
      GetSoftImageSize(images.damage_right.image, &width, nullptr) == 0 ? width : 0;
}

template <size_t N>
void LoadVoices(const std::array<SlotName, N>& voices) {
  for (const SlotName& voice : voices) {
    gBattleSounds.voices[static_cast<size_t>(voice.slot)] = LoadSoundEffect(voice.name);
  }
}

void LoadSounds() {
  BattleSounds& sounds = gBattleSounds;
  // Reset first, so slots missing from the tables below keep their default.
  sounds = {};
  for (const SlotName& effect : kSoundEffects) {
    sounds.effects[static_cast<size_t>(effect.slot)] = LoadSoundEffect(effect.name);
  }
  for (size_t kind = 0; kind < kBattlePoolKinds; ++kind) {
    for (int32_t& copy : sounds.pool[kind]) copy = LoadSoundEffect(kPooled[kind]);
  }
  // Any other PLAYER value loads no player voices.
  switch (gBattleDefinition.player_voices) {
    case 0:
      LoadVoices(kVoices0);
      break;
    case 1:
      LoadVoices(kVoices1);
      break;
    case 2:
      LoadVoices(kVoices2);
      break;
    default:
      break;
  }
  const std::string& enemy = gBattleDefinition.enemy_voices[0];
  // Only the enemy's first voice is loaded, and only when it is named.
  if (!enemy.empty()) sounds.voices[kEnemyVoiceSlot] = LoadSoundEffect(enemy);
}

}  // namespace

void LoadBattleResources() {
  LoadPictures();
  LoadSounds();
}

void FreeBattleResources() {
  ForEachPicture([](ImagePair& pair) { FreeImagePair(pair); });
  // Masks are not image pairs, so they are cleared apart from ForEachPicture.
  gBattleImages.mask_left = {};
  gBattleImages.mask_right = {};
  gBattleImages.damage_right_width = 0;
  ReleaseBattleVoices();
  BattleSounds& sounds = gBattleSounds;
  for (int32_t& handle : sounds.effects) DeleteSoundMem(handle);
  for (auto& copies : sounds.pool) {
    for (int32_t& handle : copies) DeleteSoundMem(handle);
  }
  // Reset after deleting, so no deleted handle is kept.
  sounds = {};
}

void BuildBattleGraphs() {
  ForEachPicture([](ImagePair& pair) { RemakeGraph(pair); });
  gBattlePlay.ticks = 0;
}

int BattleEffectGraph(BattleEffect effect, int number) {
  // Numbers start at 1: effect 2, number 1 reads effects[30], while number 17 of that 16-frame
  // sequence gives -1.
  if (number < 1 || number > kEffects[static_cast<size_t>(effect)].frames) return -1;
  return gBattleImages.effects[static_cast<size_t>(EffectStart(effect) + number - 1)].graph;
}
