// The rule factory, the format manager, the offline quick format and the computer's
// choice of disc kinds in a standard match.
#include <gtest/gtest.h>

#include "match/carrom_format_manager.h"
#include "match/offline_quick_carrom_format.h"
#include "match/rule_factory.h"
#include "match/standard_carrom_ai_rule.h"
#include "rules_test_support.h"

namespace match::testing {
namespace {

TEST_F(RulesTest, TheFactoryMakesFreshFormatsByName) {
  struct Case {
    const char* name;
    bool made, offline, splitScreen, aiRule;
  };
  for (const Case& c : {Case{"STANDARD_CARROM", true, false, false, true},
                        Case{"OFFLINE_QUICK_CARROM", true, true, false, false},
                        // The arcade names need the arcade context (arcade_carrom_format_test).
                        Case{"ARCADE_CARROM", false, false, false, false},
                        Case{"QUICK_CARROM", false, false, false, false},
                        Case{"standard_carrom", false, false, false, false},
                        Case{"", false, false, false, false}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CarromFormat> made = RuleFactory::InitiateFormat(c.name, context);
    ASSERT_EQ(made != nullptr, c.made);
    if (!made) continue;
    EXPECT_EQ(made->IsOffline(), c.offline);
    EXPECT_EQ(made->IsSplitScreen(), c.splitScreen);
    EXPECT_EQ(made->AIRule() != nullptr, c.aiRule);
  }
  // Each call makes new rule state.
  EXPECT_NE(RuleFactory::InitiateFormat(RuleFactory::STANDARD_CARROM, context),
            RuleFactory::InitiateFormat(RuleFactory::STANDARD_CARROM, context));
}

TEST_F(RulesTest, TheManagerForwardsToTheFormatInForce) {
  TwoPlayers();
  CarromFormatManager manager(RuleFactory::InitiateFormat(RuleFactory::STANDARD_CARROM, context));
  EXPECT_NE(manager.AIRule(), nullptr);
  Body& white = Free(DiscType::White);
  white.SetIsPotted(true);
  manager.OnPotted(white, isMyTurn, *scene.world);
  manager.CheckForTurn({&white}, isMyTurn, *scene.world);
  EXPECT_EQ(Self().Score(), 1);
  EXPECT_TRUE(isMyTurn);

  manager.SetFormat(std::make_unique<OfflineQuickCarromFormat>());
  EXPECT_TRUE(manager.IsOffline());
  EXPECT_EQ(manager.AIRule(), nullptr);
  Body& black = Free(DiscType::Black);
  black.SetIsPotted(true);
  isMyTurn = false;
  manager.OnPotted(black, isMyTurn, *scene.world);
  manager.CheckForTurn({&black, scene.striker}, isMyTurn, *scene.world);
  EXPECT_TRUE(isMyTurn);  // the shooter always plays again
  EXPECT_EQ(server->Room().turnIndex, 0);
  EXPECT_EQ(Player(1).ExtraScore(), 0);

  // A name the factory does not know leaves a manager that decides nothing.
  manager.SetFormat(RuleFactory::InitiateFormat(RuleFactory::ARCADE_CARROM, context));
  isMyTurn = false;
  manager.CheckForTurn({}, isMyTurn, *scene.world);
  manager.OnTimeOut();
  EXPECT_FALSE(isMyTurn);
  EXPECT_FALSE(manager.IsOffline());
  EXPECT_EQ(manager.AIRule(), nullptr);
}

TEST_F(RulesTest, TheComputerAimsAtItsColourAndTheQueenByItsCount) {
  using Kinds = std::vector<DiscType>;
  const Kinds own = {DiscType::Black};
  const Kinds ownAndQueen = {DiscType::Black, DiscType::Queen};
  const Kinds queen = {DiscType::Queen};
  struct Case {
    int score;
    bool queenPotted;
    Kinds eligible;
  };
  TwoPlayers();
  StandardCarromAIRule rule(context);
  EXPECT_TRUE(rule.GetEligibleDiscsType().empty());  // no turn seat
  for (const Case& c :
       {Case{0, false, own}, Case{1, false, ownAndQueen}, Case{6, false, ownAndQueen},
        Case{7, false, own}, Case{8, false, queen}, Case{9, false, queen},
        Case{7, true, ownAndQueen}, Case{0, true, ownAndQueen}}) {
    SCOPED_TRACE(::testing::Message() << "score " << c.score << " queen " << c.queenPotted);
    context.turnSeat = TurnSeat{c.score, DiscType::Black, c.queenPotted};
    EXPECT_EQ(rule.GetEligibleDiscsType(), c.eligible);
  }
}

TEST_F(RulesTest, WithFourPlayersTheComputerCountsTheOtherSidesPocketsToo) {
  FourPlayers();
  server->Room().turnIndex = 1;
  online::PlayerObject& left = Player(1);
  left.SetScore(3);
  left.SetExtraScore(4);
  StandardCarromAIRule rule(context);
  context.turnSeat = TurnSeat{3, left.DiscType, false};  // 3 + 4 = 7: own colour only
  EXPECT_EQ(rule.GetEligibleDiscsType(), std::vector<DiscType>{left.DiscType});
  left.SetExtraScore(5);  // 8: the queen only
  EXPECT_EQ(rule.GetEligibleDiscsType(), std::vector<DiscType>{DiscType::Queen});

  // The queen waiting for its cover: the cover shot goes for the last own disc.
  context.queen->SetIsPotted(true);
  EXPECT_EQ(rule.GetEligibleDiscsType(), (std::vector<DiscType>{left.DiscType, DiscType::Queen}));
  context.queen->SetIsPotted(false);

  // A room of any other size has no rule.
  server->Room().playersDictionary.Remove(server->Room().turnIndices[3]);
  EXPECT_TRUE(rule.GetEligibleDiscsType().empty());
}

// The side's count decides, the partner's discs included: a player whose side is at eight
// goes for the queen whatever his own seat shows, or each pot of the side's last disc
// would come back.
TEST_F(RulesTest, WithFourPlayersTheComputerCountsItsPartnersDiscs) {
  FourPlayers();  // turn order: self (white), left (black), partner (white), right (black)
  StandardCarromAIRule rule(context);
  struct Case {
    int turn, own, partner, extra;  // the shooter's score, his partner's, the side's extra
    std::vector<DiscType> eligible;
  };
  for (const Case& c : {Case{1, 3, 2, 3, {DiscType::Queen}}, Case{1, 0, 8, 0, {DiscType::Queen}},
                        Case{3, 2, 5, 0, {DiscType::Black}},
                        Case{2, 1, 2, 0, {DiscType::White, DiscType::Queen}}}) {
    SCOPED_TRACE(::testing::Message() << "turn " << c.turn << " own " << c.own << " partner "
                                      << c.partner << " extra " << c.extra);
    server->Room().turnIndex = c.turn;
    online::PlayerObject& shooter = Player(c.turn);
    online::PlayerObject& partner = Player((c.turn + 2) % 4);
    shooter.SetScore(c.own);
    partner.SetScore(c.partner);
    shooter.SetExtraScore(c.extra);
    partner.SetExtraScore(c.extra);
    context.turnSeat = TurnSeat{c.own, shooter.DiscType, false};  // the seat shows his own
    EXPECT_EQ(rule.GetEligibleDiscsType(), c.eligible);
  }
}

}  // namespace
}  // namespace match::testing
