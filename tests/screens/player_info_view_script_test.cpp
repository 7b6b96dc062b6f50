// The standard player panel, built as the layout builds it and fed by a real seat: the
// seat's values on binding, the score's " X " prefix, the colour's disc, the timer and
// the turn light it plays, the blinking queen, the walk-over overlay with its single
// results request, and a destroyed panel leaving no dangling view in its seat.
#include "screens/player_info_view_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

using DiscKind = PlayerInfoViewScript::DiscKind;

class PlayerPanelTest : public testing::DisplayScene {
 protected:
  PlayerPanelTest()
      : sprites(MakePanelSprites()),
        panel(BuildPlayerPanel("Panel", Root(), {360, 200}, PanelSize::Wide, sprites, &host)) {}

  bool Shown(const engine::ui::Graphic* g) const { return g->gameObject().activeSelf(); }

  testing::CountingHost host;
  std::shared_ptr<PanelSprites> sprites;
  PlayerInfoViewScript& panel;
  match::PlayerInfoScript seat;
};

TEST_F(PlayerPanelTest, BindingShowsTheSeatsValues) {
  auto record = testing::Record("Meera", 1, 7);
  record->SetIsQueenPotted(true);
  seat.SetPlayerDataObject(record);
  seat.SetPlayerInfoView(&panel);
  Run(0.05);
  EXPECT_EQ(panel.PlayerInfo(), &seat);
  EXPECT_EQ(panel.NameText->text(), "Meera");
  EXPECT_EQ(panel.ScoreText->text(), " X 7");
  EXPECT_EQ(panel.discImage->sprite(), sprites->WhiteDiscSprite);
  EXPECT_EQ(panel.DPImage->sprite(), sprites->DefaultDP);
  EXPECT_TRUE(Shown(panel.QueenImage));  // the start does not hide a potted queen
  EXPECT_FALSE(Shown(panel.TimerBarImage));

  record->SetScore(9);
  EXPECT_EQ(panel.ScoreText->text(), " X 9");
}

TEST_F(PlayerPanelTest, ScoreTextPutsTheXBeforeOrAfter) {
  panel.SetScore("7");
  EXPECT_EQ(panel.ScoreText->text(), " X 7");
  panel.bScoreXPrefix = false;
  panel.SetScore("7");
  EXPECT_EQ(panel.ScoreText->text(), "7 X ");
}

TEST_F(PlayerPanelTest, DiscTypeShowsTheColourAndLeavesOtherKindsAlone) {
  panel.SetDiscType(DiscKind::Black);
  EXPECT_EQ(panel.discImage->sprite(), sprites->BlackDiscSprite);
  panel.SetDiscType(DiscKind::Queen);
  EXPECT_EQ(panel.discImage->sprite(), sprites->BlackDiscSprite);
  EXPECT_EQ(panel.discType(), DiscKind::Queen);
  panel.SetDiscType(DiscKind::White);
  EXPECT_EQ(panel.discImage->sprite(), sprites->WhiteDiscSprite);
}

TEST_F(PlayerPanelTest, TimerFollowsTheSeatsTurnAndItsFill) {
  seat.SetPlayerDataObject(testing::Record("Aarav", 0, 0));
  seat.SetPlayerInfoView(&panel);
  Run(0.05);
  seat.SetIsEnabled(true);
  EXPECT_TRUE(Shown(panel.TimerBarImage));
  EXPECT_TRUE(Shown(panel.TimerBg));
  panel.SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(panel.TimerBarImage->fillAmount(), 0.25f);
  seat.SetIsEnabled(false);
  EXPECT_FALSE(Shown(panel.TimerBarImage));
  EXPECT_FALSE(Shown(panel.TimerBg));
}

TEST_F(PlayerPanelTest, QueenBlinksEveryThirtyFiveHundredthsUntilShownOrHidden) {
  Run(0.05);
  panel.SetShowQueen(true);
  panel.SetQueenBlinking(true);
  panel.SetQueenBlinking(true);  // a second start must not double the pace
  Run(0.30);
  EXPECT_TRUE(Shown(panel.QueenImage));
  Run(0.10);  // 0.40 s
  EXPECT_FALSE(Shown(panel.QueenImage));
  Run(0.20);  // 0.60 s
  EXPECT_FALSE(Shown(panel.QueenImage));
  Run(0.15);  // 0.75 s
  EXPECT_TRUE(Shown(panel.QueenImage));

  panel.SetShowQueen(true);
  EXPECT_FALSE(panel.QueenBlinking());
  Run(1.0);
  EXPECT_TRUE(Shown(panel.QueenImage));
}

TEST_F(PlayerPanelTest, LeftAndWinGrowsTheOverlayThenAsksForTheResultsOnce) {
  Run(0.05);
  panel.LeftAndWin();
  panel.LeftAndWin();
  ASSERT_TRUE(panel.LeftOverlay->activeSelf());
  EXPECT_EQ(panel.LeftOverlay->transform().localScale().x, 0.0f);
  Run(0.5);
  const float half = panel.LeftOverlay->transform().localScale().x;
  EXPECT_GT(half, 0.8f);
  EXPECT_LT(half, 1.0f);
  Run(0.9);
  EXPECT_EQ(host.results, 0);
  Run(0.2);
  EXPECT_EQ(host.results, 1);
  EXPECT_TRUE(host.winner);
  Run(2.0);
  EXPECT_EQ(host.results, 1);
}

TEST_F(PlayerPanelTest, ADestroyedPanelIsDroppedByItsSeat) {
  seat.SetPlayerInfoView(&panel);
  engine::Destroy(panel.gameObject());
  Run(0.02);
  EXPECT_EQ(seat.PlayerInfoView(), nullptr);
  seat.SetScore(3);  // must not reach the destroyed panel
}

}  // namespace
}  // namespace screens
