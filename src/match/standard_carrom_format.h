// StandardCarromFormat: the rules of a standard match with two or four players. Each side
// pockets the nine discs of its colour; a pocketed queen must be covered by an own disc
// on the same or the next shot; pocketing the striker or the other colour is a foul that
// costs one own disc; no side may pocket its last disc while the queen is on the board,
// so a side's ninth disc comes back whenever the queen is still on the board after a shot.
// Every penalty is explained in one line (shot_notice.h) unless the error bar's own
// message already says it.
//
// The format keeps no board of its own: it reads and writes the room model (turn order,
// players and their counters, always through the records' setters so the display
// follows) and reaches the match through RulesContext. Every device of an online match
// runs it on its own simulation of the same shot and reaches the same decision.
// Dependencies: carrom_format.h, rules_context.h, shot_notice.h, side_count.h,
// standard_carrom_ai_rule.h, online (room model), physics (bodies, world).
// Threads: main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "match/carrom_format.h"
#include "match/rules_context.h"
#include "match/shot_notice.h"
#include "match/standard_carrom_ai_rule.h"

namespace online {
class PlayerObject;
}

namespace match {

class StandardCarromFormat : public CarromFormat {
 public:
  /// Error bar keys, shown to the local shooter.
  static constexpr std::string_view kQueenNotAllowed = "QueenNotAllowed";
  static constexpr std::string_view kQueenOnScreen = "QueenOnScreen";
  /// A colour has nine discs.
  static constexpr int kDiscsPerColour = 9;
  /// Speed of the rings on pocketed discs.
  static constexpr float kWaveSpeed = 1.5f;

  /// `context` must outlive the format.
  explicit StandardCarromFormat(RulesContext& context);

  void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                    physics::CollisionScript& collisionController) override;
  /// Counts the pocketed disc at once and rings it.
  void OnPotted(Body& disc, bool isMyTurn, physics::CollisionScript& collisionController) override;
  void FirstHit(Body&) override {}
  bool IsOffline() const override { return false; }
  bool IsSplitScreen() const override { return false; }
  /// A pending cover is lost: the queen returns to the board.
  void OnTimeOut() override;
  IAIRule* AIRule() const override { return standardCarromAIRule.get(); }
  /// A queen off the board that nobody holds waits for its cover: the turn holder's next
  /// shot must cover it, as on the devices that saw it pocketed.
  void ResumeFromRoom() override;

  /// The foul penalty: one pocketed disc of `player`'s colour back on the board, and his
  /// side's count one lower. A side with nothing pocketed owes nothing (false).
  bool ReturnOwnDisc(online::PlayerObject& player);
  /// A disc of `player`'s colour that the other side pocketed goes back: his side's
  /// extra score (both partners') one lower; his own count when it holds none. False when
  /// the side had nothing to give back.
  bool ReturnHandedDisc(online::PlayerObject& player);
  /// The first body of the main board's Discs that is pocketed and of `kind`, or nullptr.
  Body* FindPottedDiscByType(physics::DiscType kind) const;

  /// The queen was pocketed alone on the last shot; this shot must cover it.
  bool bCoverTurn = false;
  /// Whether the last shooter's side had a disc of its colour off the board.
  bool isQueenEligible = false;

 private:
  using PlayerRef = std::shared_ptr<online::PlayerObject>;

  PlayerRef Record(std::string_view playerId) const;
  PlayerRef Partner(const online::PlayerObject& player) const;
  /// The record whose turn it is; nullptr when the turn order leads nowhere.
  PlayerRef Shooter() const;
  int PlayerCount() const;
  /// Discs of `player`'s colour off the board: score + extraScore, plus the partner's
  /// score with four players.
  int SideCount(const online::PlayerObject& player) const;
  /// Whether `shooter` is this device's player, his partner or on the other side.
  ShotBy SeenFromHere(const online::PlayerObject& shooter) const;
  bool QueenOnBoard() const;
  void PutBack(Body* disc);
  void EndOfMatch();
  void HighlightEligibleDiscs();

  RulesContext& context_;
  std::unique_ptr<StandardCarromAIRule> standardCarromAIRule;
};

}  // namespace match
