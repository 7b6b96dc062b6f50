// StandardCarromFormat: scoring while the shot runs, the decision once it rests, the foul
// penalty and the end of the match.
#include "match/standard_carrom_format.h"

#include "match/side_count.h"
#include "online/server_manager.h"

namespace match {

namespace {

using physics::DiscType;

int Pocketed(const online::PlayerObject& p) {
  return p.Score() + p.ExtraScore();
}

}  // namespace

StandardCarromFormat::StandardCarromFormat(RulesContext& context)
    : context_(context), standardCarromAIRule(std::make_unique<StandardCarromAIRule>(context)) {}

StandardCarromFormat::PlayerRef StandardCarromFormat::Record(std::string_view playerId) const {
  const online::ServerManager* server = context_.Server();
  if (server == nullptr) return nullptr;
  return server->Room().playersDictionary.Find(playerId);
}

// Only four-player rooms have partners. The partner is looked up in the room itself rather
// than through the seats, so the rules hold while no seat mirrors the records. An empty id
// is a real one here: the offline player has none.
StandardCarromFormat::PlayerRef StandardCarromFormat::Partner(
    const online::PlayerObject& player) const {
  if (PlayerCount() != 4) return nullptr;
  PlayerRef partner = Record(player.PartnerPlayerId);
  return partner.get() != &player ? partner : nullptr;
}

StandardCarromFormat::PlayerRef StandardCarromFormat::Shooter() const {
  const online::ServerManager* server = context_.Server();
  return server != nullptr ? server->TurnPlayer() : nullptr;
}

int StandardCarromFormat::PlayerCount() const {
  const online::ServerManager* server = context_.Server();
  return server != nullptr ? static_cast<int>(server->Room().turnIndices.size()) : 0;
}

int StandardCarromFormat::SideCount(const online::PlayerObject& player) const {
  const online::ServerManager* server = context_.Server();
  return server != nullptr ? match::SideCount(server->Room(), player) : Pocketed(player);
}

ShotBy StandardCarromFormat::SeenFromHere(const online::PlayerObject& shooter) const {
  const online::ServerManager* server = context_.Server();
  const PlayerRef self = server != nullptr ? server->CurrentPlayer() : nullptr;
  if (self == nullptr || shooter.DiscType != self->DiscType) return ShotBy::Opponent;
  return shooter.id == server->PlayerID() ? ShotBy::Self : ShotBy::Partner;
}

bool StandardCarromFormat::QueenOnBoard() const {
  const Body* queen = context_.QueenDisc();
  return queen != nullptr && !queen->IsPotted();
}

void StandardCarromFormat::PutBack(Body* disc) {
  if (disc != nullptr) context_.PutTheDiscBack(*disc);
}

void StandardCarromFormat::OnPotted(Body& disc, bool /*isMyTurn*/,
                                    physics::CollisionScript& collisionController) {
  online::ServerManager* server = context_.Server();
  const PlayerRef shooter = Shooter();
  if (server == nullptr || shooter == nullptr) return;

  if (disc.Type == shooter->DiscType) {
    shooter->SetScore(shooter->Score() + 1);
    context_.AddWave(disc, collisionController, false, kWaveSpeed);
    return;
  }
  if (disc.Type != DiscType::Queen) {
    // The other colour or the striker: a foul, shown at once. A disc of the other colour
    // counts for the side it belongs to; the striker counts for no one.
    context_.AddWave(disc, collisionController, true, kWaveSpeed);
    const PlayerRef& self = server->CurrentPlayer();
    const PlayerRef opponent = server->OpponentPlayer();
    if (self != nullptr && disc.Type == self->DiscType) {
      self->SetExtraScore(self->ExtraScore() + 1);
      if (PlayerRef partner = Partner(*self)) partner->SetExtraScore(partner->ExtraScore() + 1);
    } else if (opponent != nullptr && disc.Type == opponent->DiscType) {
      for (const PlayerRef& p : server->OpponentPlayersList())
        p->SetExtraScore(p->ExtraScore() + 1);
    }
    return;
  }
  // The queen: a wrong-colour ring when the shooter's side has nothing to cover it with.
  const int players = PlayerCount();
  if (players == 2) {
    context_.AddWave(disc, collisionController, Pocketed(*shooter) == 0, kWaveSpeed);
  } else if (players == 4) {
    const PlayerRef partner = Partner(*shooter);
    const int side = Pocketed(*shooter) + (partner ? Pocketed(*partner) : 0);
    context_.AddWave(disc, collisionController, side == 0, kWaveSpeed);
  }
}

void StandardCarromFormat::CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                                        physics::CollisionScript& /*collisionController*/) {
  online::ServerManager* server = context_.Server();
  if (server == nullptr) return;
  online::RoomObject& room = server->Room();
  if (room.turnIndices.empty()) return;
  const PlayerRef shooter = Shooter();
  if (shooter == nullptr) return;  // a turn index or id that leads nowhere decides nothing
  const int players = PlayerCount();
  const std::size_t nextIndex = static_cast<std::size_t>(server->turnNextIndex(room.turnIndex, 1));
  const PlayerRef next = Record(room.turnIndices[nextIndex]);
  const PlayerRef partner = Partner(*shooter);
  const bool wasMyTurn = isMyTurn;

  int ownCount = 0;
  bool queenPot = false;
  bool foulPot = false;
  bool strikerPot = false;
  for (const Body* disc : PottedDiscs) {
    if (disc == nullptr) continue;
    if (disc->Type == shooter->DiscType) {
      ++ownCount;
    } else if (disc->Type == DiscType::Queen) {
      queenPot = true;
    } else {
      foulPot = true;  // the other colour, or the striker itself
      strikerPot = strikerPot || disc->Type == DiscType::Striker;
    }
  }
  const bool ownPot = ownCount > 0;
  bool passTurn = PottedDiscs.empty() || foulPot;

  int offBoard = ownCount + Pocketed(*shooter);
  if (players == 4 && partner != nullptr) offBoard += Pocketed(*partner);
  isQueenEligible = offBoard > 0;
  const bool cleanOwn = ownPot && !foulPot;

  // What the shot cost, for the line that explains it.
  using Reason = ShotPenalty::Reason;
  ShotPenalty penalty;
  if (foulPot) penalty.reason = strikerPot ? Reason::Striker : Reason::WrongColour;
  bool messageShown = false;  // one of the error bar's own messages explains the shot
  const auto showError = [&](std::string_view key) {
    if (!wasMyTurn) return;
    context_.ShowError(key);
    messageShown = true;
  };

  if (queenPot) {
    if (!isQueenEligible) {
      PutBack(context_.QueenDisc());
      penalty.queenBack = true;
      if (!foulPot) penalty.reason = Reason::QueenTooEarly;
      showError(kQueenNotAllowed);
      passTurn = true;
    } else if (!foulPot) {
      if (cleanOwn) {
        shooter->SetIsQueenPotted(true);
        context_.AnimateQueen(shooter->id);
      } else {
        bCoverTurn = true;
      }
      passTurn = false;
    } else {
      PutBack(context_.QueenDisc());
      penalty.queenBack = true;
      passTurn = true;
    }
  } else if (bCoverTurn) {
    context_.SetQueenBlinking(shooter->id, false);
    shooter->SetIsQueenPotted(false);
    if (cleanOwn) {
      shooter->SetIsQueenPotted(true);
      context_.AnimateQueen(shooter->id);
    } else if (foulPot) {
      PutBack(context_.QueenDisc());
      penalty.queenBack = true;
      penalty.ownDiscBack = ReturnOwnDisc(*shooter);
      passTurn = true;
    } else {
      PutBack(context_.QueenDisc());
      penalty.queenBack = true;
      penalty.reason = Reason::QueenNotCovered;
      passTurn = true;
    }
    bCoverTurn = false;
  } else if (foulPot) {
    penalty.ownDiscBack = ReturnOwnDisc(*shooter);
    passTurn = true;
  } else if (ownPot && QueenOnBoard() && SideCount(*shooter) >= kDiscsPerColour) {
    // The last disc may not be pocketed before the queen.
    penalty.ownDiscBack = ReturnOwnDisc(*shooter);
    penalty.reason = Reason::LastDiscFirst;
    showError(kQueenOnScreen);
    passTurn = true;
  }

  // Whatever the shot was, no side keeps its last disc while the queen is on the board: a
  // foul that also returned the queen, or that handed the other side its ninth, would
  // otherwise end the match with the queen never won.
  while (QueenOnBoard() && SideCount(*shooter) >= kDiscsPerColour && ReturnOwnDisc(*shooter)) {
    penalty.ownDiscBack = true;
  }
  while (next != nullptr && QueenOnBoard() && SideCount(*next) >= kDiscsPerColour &&
         ReturnHandedDisc(*next)) {
    penalty.otherDiscBack = true;
  }

  if (!messageShown) {
    const std::string line = ShotNotice(penalty, SeenFromHere(*shooter));
    if (!line.empty()) context_.ShowNotice(line);
  }

  context_.SetQueenBlinking(shooter->id, bCoverTurn);

  if (passTurn) room.turnIndex = server->turnNextIndex(room.turnIndex, 1);

  EndOfMatch();

  isMyTurn = room.turnIndices[static_cast<std::size_t>(room.turnIndex)] == server->PlayerID();
  if (isMyTurn) HighlightEligibleDiscs();
}

void StandardCarromFormat::EndOfMatch() {
  const online::ServerManager* server = context_.Server();
  const PlayerRef& self = server->CurrentPlayer();
  const PlayerRef opponent = server->OpponentPlayer();
  if (self != nullptr && SideCount(*self) >= kDiscsPerColour) {
    context_.ShowResults(true);
  } else if (opponent != nullptr && SideCount(*opponent) >= kDiscsPerColour) {
    context_.ShowResults(false);
  }
}

void StandardCarromFormat::HighlightEligibleDiscs() {
  const online::ServerManager* server = context_.Server();
  physics::CollisionScript* board = context_.CollisionsController();
  const PlayerRef& self = server->CurrentPlayer();
  if (board == nullptr || self == nullptr) return;
  const bool queenAllowed = Pocketed(*self) > 0;
  for (Body* disc : board->Discs) {
    if (disc == nullptr || disc->IsPotted() || !disc->IsEnabled()) continue;
    if (disc->Type == self->DiscType || (disc->Type == DiscType::Queen && queenAllowed)) {
      disc->PlayHighLightAnimation();
    }
  }
}

bool StandardCarromFormat::ReturnOwnDisc(online::PlayerObject& player) {
  if (Pocketed(player) <= 0) {
    if (PlayerCount() != 4) return false;
    // The partner's pocketed discs are the same colour: the side pays with one of those.
    const PlayerRef partner = Partner(player);
    if (partner == nullptr || Pocketed(*partner) <= 0) return false;
    PutBack(FindPottedDiscByType(player.DiscType));
    if (partner->Score() > 0) {
      partner->SetScore(partner->Score() - 1);
    } else {
      partner->SetExtraScore(partner->ExtraScore() - 1);
      player.SetExtraScore(player.ExtraScore() - 1);
    }
    return true;
  }
  PutBack(FindPottedDiscByType(player.DiscType));
  if (player.Score() > 0) {
    player.SetScore(player.Score() - 1);
  } else {
    player.SetExtraScore(player.ExtraScore() - 1);
    if (PlayerRef partner = Partner(player)) partner->SetExtraScore(partner->ExtraScore() - 1);
  }
  return true;
}

bool StandardCarromFormat::ReturnHandedDisc(online::PlayerObject& player) {
  // The shooter's foul put the disc into the other side's extra score, on both partners.
  if (player.ExtraScore() <= 0) return ReturnOwnDisc(player);
  PutBack(FindPottedDiscByType(player.DiscType));
  player.SetExtraScore(player.ExtraScore() - 1);
  if (PlayerRef partner = Partner(player)) partner->SetExtraScore(partner->ExtraScore() - 1);
  return true;
}

StandardCarromFormat::Body* StandardCarromFormat::FindPottedDiscByType(DiscType kind) const {
  const physics::CollisionScript* board = context_.CollisionsController();
  if (board == nullptr) return nullptr;
  for (Body* disc : board->Discs) {
    if (disc != nullptr && disc->IsPotted() && disc->Type == kind) return disc;
  }
  return nullptr;
}

void StandardCarromFormat::ResumeFromRoom() {
  // A device that comes back in a new process has a fresh format; the cover pending on the
  // other devices shows in the room only as a pocketed queen that no player holds (a cover
  // that succeeds flags its player, one that fails puts the queen back).
  const online::ServerManager* server = context_.Server();
  if (server == nullptr) return;
  bool held = false;
  for (const PlayerRef& player : server->Room().players()) held = held || player->IsQueenPotted();
  bCoverTurn = context_.QueenDisc() != nullptr && !QueenOnBoard() && !held;
  if (const PlayerRef shooter = Shooter()) context_.SetQueenBlinking(shooter->id, bCoverTurn);
}

void StandardCarromFormat::OnTimeOut() {
  if (!bCoverTurn) return;
  bCoverTurn = false;
  PutBack(context_.QueenDisc());
  const PlayerRef shooter = Shooter();
  if (shooter == nullptr) return;
  shooter->SetIsQueenPotted(false);
  // The cover is lost: the icon that asked for it stops blinking.
  context_.SetQueenBlinking(shooter->id, false);
  ShotPenalty penalty;
  penalty.reason = ShotPenalty::Reason::QueenNotCovered;
  penalty.queenBack = true;
  context_.ShowNotice(ShotNotice(penalty, SeenFromHere(*shooter)));
}

}  // namespace match
