// The colour popup as the game builds it: hidden at first, the disc each name asks for,
// fading in at 2 per second, and Hide(delay) fading it out and switching it off; a popup
// shown again while it fades out comes back.
#include "screens/disc_popup_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

class DiscPopupTest : public testing::DisplayScene {
 protected:
  DiscPopupTest() : popup(BuildDiscPopup(Root())) {}
  bool Active() const { return popup.gameObject().activeSelf(); }
  float Alpha() const { return popup.canvasGroup->alpha(); }
  bool DiscShown() const { return popup.DiscImage->gameObject().activeSelf(); }

  DiscPopupScript& popup;
};

TEST_F(DiscPopupTest, EachNameShowsItsDisc) {
  EXPECT_FALSE(Active());
  popup.ShowDisc(DiscPopupScript::BLACK_DISC);
  EXPECT_TRUE(Active());
  EXPECT_EQ(popup.DiscImage->sprite(), popup.BlackDisc);
  popup.ShowDisc(DiscPopupScript::WHITE_DISC);
  EXPECT_EQ(popup.DiscImage->sprite(), popup.WhiteDisc);
  popup.ShowDisc(DiscPopupScript::HIDE);
  EXPECT_FALSE(DiscShown());
  popup.ShowDisc("SOMETHING");
  EXPECT_TRUE(DiscShown());
  EXPECT_EQ(popup.DiscImage->sprite(), popup.WhiteDisc);
  popup.SetDisplayText("You play WHITE");
  EXPECT_EQ(popup.displayText->text(), "You play WHITE");
}

TEST_F(DiscPopupTest, FadesInThenHidesAfterTheDelay) {
  popup.ShowDisc(DiscPopupScript::WHITE_DISC);
  EXPECT_EQ(Alpha(), 0.0f);
  Run(0.25);
  EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
  Run(0.5);
  EXPECT_EQ(Alpha(), 1.0f);
  popup.Hide(1.0f);
  Run(0.9);
  EXPECT_EQ(Alpha(), 1.0f);
  Run(0.35);  // hiding for about 0.25 s
  EXPECT_TRUE(popup.IsHiding());
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  Run(0.4);
  EXPECT_FALSE(Active());
  EXPECT_FALSE(popup.IsHiding());
}

TEST_F(DiscPopupTest, ShowingAgainWhileHidingBringsItBack) {
  popup.ShowDisc(DiscPopupScript::WHITE_DISC);
  Run(0.6);
  popup.Hide(0.0f);
  Run(0.2);
  popup.ShowDisc(DiscPopupScript::BLACK_DISC);
  Run(1.0);
  EXPECT_TRUE(Active());
  EXPECT_EQ(Alpha(), 1.0f);
  popup.Hide(0.5f);
  popup.gameObject().SetActive(false);
  popup.Hide(0.1f);  // ignored: the popup is hidden
  popup.ShowDisc(DiscPopupScript::WHITE_DISC);
  Run(2.0);
  EXPECT_TRUE(Active());
}

}  // namespace
}  // namespace screens
