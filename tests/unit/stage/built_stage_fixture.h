#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/message_window.h"
#include "compose_test_support.h"
#include "core/config/sprite_sets.h"
#include "layer_fixture.h"
#include "platform/soft_image.h"
#include "stage/layers/background_layer.h"
#include "stage/layers/face_layer.h"
#include "stage/layers/free_sprites.h"
#include "stage/layers/layer_names.h"
#include "stage/layers/overlay_layer.h"
#include "stage/layers/script_objects.h"
#include "stage/layers/standing_sprites.h"

// A 64 x 48 stage built through the layer functions, as scripts build it: a composite background
// of a base and a translucent part, characters, a translucent object, a colour overlay, the face
// and the message window.
class BuiltStageTest : public LayerTest {
 protected:
  static constexpr uint32_t kBase = 0xFF204060u;
  static constexpr uint32_t kPart = 0x80FFFFFFu;
  static constexpr uint32_t kChara1 = 0xFFE02020u;
  static constexpr uint32_t kChara2 = 0xFF20E020u;
  static constexpr uint32_t kChara3 = 0xFFE0E020u;
  static constexpr uint32_t kObject = 0xC0FFFF00u;
  static constexpr uint32_t kFace = 0xFF808080u;
  static constexpr uint32_t kWindow = 0xC0101010u;

  void StartStage() {
    StartLayers({{"BASE", 64, 48, kBase},
                 {"PART", 8, 8, kPart},
                 {"CH1", 8, 20, kChara1},
                 {"CH2", 8, 20, kChara2},
                 {"CH3", 8, 20, kChara3},
                 {"OBJ", 6, 6, kObject},
                 {"FACE", 6, 6, kFace},
                 {"RULE", 64, 48, 0xFF808080u}});
    SetUpComposition(64, 48);
    gConfig[CfgSpriteAnchorOffset] = -4;
    gBackgroundDefs = {"#SCENE", "BASE", "PART,4,4"};
    gBackgroundName.clear();
    gLayerNames = {};
    for (int i = 0; i < 5; ++i) gSystemVariables[SysSpriteAlpha + i] = 255;
  }

  void BuildBackgroundOverlayObjectWindow() {
    LoadBackground("#SCENE", -1);
    gSystemVariables[SysOverlayLayer] = 1;  // under the characters
    LoadOverlay("S00F4", -1);
    SetScriptObject(0, "OBJ", 30, 2);
    ShowWindow(0, 36, -1);
    gTextWindowImages.window.image = MakeARGB8ColorSoftImage(64, 12);
    FillSoftImage(gTextWindowImages.window.image, 0x10, 0x10, 0x10, 0xC0);
    gTextWindowImages.window.graph = CreateGraphFromSoftImage(gTextWindowImages.window.image);
    gTextWindowSize.height = 12;
    LoadFace("FACE", -1);
  }

  // Three standing characters; the second faded out by OUT_SPR, the third moved by MOV_SPR.
  void BuildStandingStage() {
    BuildBackgroundOverlayObjectWindow();
    gCharacterNames[0] = "CH1";
    gCharacterNames[1] = "CH2";
    gCharacterNames[2] = "CH3";
    gSpriteCount = 3;
    for (int i = 0; i < 3; ++i) gSystemVariables[SysSpriteLayoutX + 3 + i] = 10 + 20 * i;
    ShowSprites(-1);
    gSystemVariables[SysSpriteMotionAlpha + 1] = 0;
    gSystemVariables[SysSpriteMotionX + 2] = 7 << 8;
    gSystemVariables[SysSpriteMotionY + 2] = -3 << 8;
  }

  // Characters placed by CHAR, moved by POS_SPR, made translucent by TRANS_SPR and scaled by
  // ZOOM_SPR.
  void BuildFreeStage() {
    BuildBackgroundOverlayObjectWindow();
    PlaceCharacter(3, "CH1", 12, 0);
    SetSpritePosition(3, 16, -6);
    SetCharacterAlpha(3, 128);
    PlaceCharacter(9, "CH2", 40, 0);
    SetCharacterScale(9, 150);
  }

  static PixelWords Screen() { return BackBufferSurface().pixels; }
  // Pixels of the back buffer that differ from a frame taken before.
  static int ChangedPixels(const PixelWords& before) {
    const PixelWords& now = BackBufferSurface().pixels;
    if (now.size() != before.size()) return -1;
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
    return changed;
  }
};
