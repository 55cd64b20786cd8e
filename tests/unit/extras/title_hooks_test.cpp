#include "extras/title_hooks.h"
#include <gtest/gtest.h>

#include "common/routing.h"
#include "common/sjis.h"
#include "core/stage_calls.h"

TEST(TitleHooks, ImageNamesAreUpperCasedThenGivenTheBodySelection) {
  // "ソ" ends in the byte of "\"; its trail byte and the kana stay as they are.
  const std::string sjis_name = Sjis("ch_ソa");
  EXPECT_EQ(FilterTitleImageName(sjis_name), Sjis("CH_ソA"));
  EXPECT_EQ(FilterTitleImageName("bg01"), "BG01");

  gStageCalls.ApplyNameVariant.Bind([](const std::string& name) {
    return name == "CHA_BODY1" ? std::string("CHA_BODY3") : name + "+";
  });
  EXPECT_EQ(FilterTitleImageName("cha_body1"), "CHA_BODY3");
  EXPECT_EQ(FilterTitleImageName("bg01"), "BG01+");
  EXPECT_EQ(FilterTitleImageName(""), "");  // the empty name never reaches the variant
}

TEST(TitleHooks, OverlayAndSceneHandlersTakeThePressAndCloseTheOverlay) {
  EXPECT_EQ(ClickTitleOverlay(2), 2);
  EXPECT_EQ(ClickTitleScene(1), 1);
  gOverlayScreen = 6;
  CloseTitleOverlay();
  EXPECT_EQ(gOverlayScreen, 0);
}
