// ArcadeCarromFormat: the rules of an arcade match. Both players shoot at the same time,
// each on a board of his own, with no turns and no colours: every white or black disc
// scores, the queen scores double, and pockets in a row raise a score multiplier that a
// miss or a pocketed striker resets. A cleared board is filled again.
//
// One ArcadeFormatPlayer keeps the run of each board: this device's board (whose player
// also gets the status messages) and the opponent's board, on which the opponent's shots
// are replayed, so each device counts the other's score from the same shots.
// Dependencies: carrom_format.h, arcade_rules_context.h, player_info_script.h, online
// (PlayerObject). Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/arcade_rules_context.h"
#include "match/carrom_format.h"

namespace online {
class PlayerObject;
}

namespace match {

class PlayerInfoScript;

/// Which discs the computer may aim at on an arcade board: every one that scores, as
/// there are no colours (an unattended device or a bot seat plays with its choices).
class ArcadeAIRule final : public IAIRule {
 public:
  std::vector<physics::DiscType> GetEligibleDiscsType() const override {
    return {physics::DiscType::White, physics::DiscType::Black, physics::DiscType::Queen};
  }
};

/// What both arcade formats answer alike: online, split screen, every scoring disc for
/// the computer's choice, nothing on the first hit or a time-out (an arcade match has no
/// turn clock).
class ArcadeFormatBase : public CarromFormat {
 public:
  void FirstHit(Body&) override {}
  bool IsOffline() const override { return false; }
  bool IsSplitScreen() const override { return true; }
  void OnTimeOut() override {}
  IAIRule* AIRule() const override { return &aiRule_; }

 private:
  mutable ArcadeAIRule aiRule_;
};

class ArcadeFormatPlayer : public ArcadeFormatBase {
 public:
  using DiscType = physics::DiscType;

  /// Pockets per multiplier step.
  static constexpr int MULTIPLIER_LIMIT = 3;

  /// `board` may be nullptr (a match without it); `mainBoard`: this device's own board.
  ArcadeFormatPlayer(ArcadeRulesContext& context, physics::CollisionScript* board, bool mainBoard);

  /// Sets the multiplier back to 1 when nothing was pocketed, then refills a cleared board.
  void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                    physics::CollisionScript& collisionController) override;
  /// Counts the pocket into the run, scores it and shows its popups and messages.
  void OnPotted(Body& disc, bool isMyTurn, physics::CollisionScript& collisionController) override;

  /// The seated player's multiplier from his room record; 1 when below 2 or without one.
  int GetMultiplier() const;
  void UpdateMultiplier(int value);
  void ResetMultiplier();
  /// Resets every body of `board` when each one that is neither striker nor jammer is
  /// pocketed; true when it did.
  static bool ResetIfAllPotted(physics::CollisionScript& board);

  PlayerInfoScript& GetPlayerInfo() const { return context_.ArcadeSeat(mainBoard_); }
  physics::CollisionScript* collisionController;
  int consecutiveCount = 0;
  int multiplierCounter = 0;
  DiscType previousDiscType = DiscType::Black;

 private:
  std::shared_ptr<online::PlayerObject> Record() const;
  void Message(const std::string& text, int bgId) const;
  void AddScore(int points);

  ArcadeRulesContext& context_;
  bool mainBoard_;
};

class ArcadeCarromFormat : public ArcadeFormatBase {
 public:
  explicit ArcadeCarromFormat(ArcadeRulesContext& context);

  /// Forwards to the player of `collisionController`; isMyTurn is left alone, as both
  /// players keep their controls.
  void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                    physics::CollisionScript& collisionController) override;
  void OnPotted(Body& disc, bool isMyTurn, physics::CollisionScript& collisionController) override;

  ArcadeFormatPlayer currentPlayer;
  ArcadeFormatPlayer opponentPlayer;

 private:
  /// The player of `board`, or nullptr for a board of neither.
  ArcadeFormatPlayer* PlayerOf(const physics::CollisionScript& board);
};

}  // namespace match
