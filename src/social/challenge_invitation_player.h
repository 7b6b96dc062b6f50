// ChallengeInvitationPlayer: a player named in a friend's challenge, with the partner he
// plays with in four-player challenges, and the reading of the game server's challenge
// data ("gameMode", "roomCategory", "roomId" and the two "players") into the arguments of
// the challenge popup. The data comes from the network: a field that is missing or of the
// wrong kind, a table outside 0 to 4 or a mode other than 0 or 1 drops the challenge.
// Dependencies: engine (json). Threads: any.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/json_util.h"

namespace social {

struct ChallengeInvitationPlayer {
  using Ref = std::shared_ptr<ChallengeInvitationPlayer>;

  std::string Name;
  std::string FBId;

  /// The partner, either way round; nullptr in two-player challenges. A player and his
  /// partner are kept together: either record keeps the other alive.
  Ref Partner() const;

  /// A player from {"fbId", "fbName"} and, when present, {"partnerId", "partnerName"},
  /// the partner linked back to him; nullptr when "fbId" or "fbName" is not a string.
  static Ref FromJson(const engine::json::Json& value);

 private:
  struct Side;
  std::weak_ptr<Side> side_;                      // owns both records of a side
  ChallengeInvitationPlayer* partner_ = nullptr;  // the other record of the side
};

/// What the challenge popup shows: its kind, the players in its arguments' order, the mode
/// (0 standard, 1 arcade), the table and the private room.
struct ChallengeInvitation {
  bool is2Players = true;
  ChallengeInvitationPlayer::Ref challenger;
  ChallengeInvitationPlayer::Ref player;    ///< this player's side (this player or his record)
  ChallengeInvitationPlayer::Ref opponent;  ///< four players: the other side's first player
  int mode = 0;
  int tableIndex = 0;
  std::string roomId;
};

/// Reads the server's challenge for the player whose social id is `ownFBId`: the challenger
/// without a partner makes a two-player challenge; otherwise this player is the
/// challenger's partner, or on the other side. Nothing when the data is malformed.
std::optional<ChallengeInvitation> ReadChallengeInvitation(const engine::json::Json& data,
                                                           const std::string& ownFBId, std::string* error = nullptr);

}  // namespace social
