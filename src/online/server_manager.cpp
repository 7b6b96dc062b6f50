#include "online/server_manager.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "match/game_manager.h"
#include "online/db_script.h"
#include "online/wire/socket_io_client.h"
#include "physics/collision_script.h"
#include "profile/player_stats.h"

namespace online {
namespace {

ServerManager* instance = nullptr;
constexpr std::string_view kTag = "room";

// Ids and names of the offline rooms' computer players.
constexpr const char* kOfflinePlayerId = "Player";
constexpr const char* kComputerIds[] = {"_player1", "_player2", "_player3"};
constexpr const char* kComputerNames[] = {"_Player1", "_Player2", "_Player3"};
constexpr const char* kOfflineScreenStriker = "s001";

}  // namespace

ServerManager::ServerManager() : ServerManager(Services()) {}

ServerManager::ServerManager(Services services)
    : links_{services.mode, services.seats},
      prefs_(services.prefs),
      now_(std::move(services.now)),
      db_(services.db),
      handshakeKey_(std::move(services.handshakeKey)),
      events_(services.events),
      socketOptions_(std::make_unique<wire::SocketIoClientOptions>(
          services.socketOptions ? *services.socketOptions : wire::SocketIoClientOptions())) {
  if (!now_) now_ = [] { return WallClock::now(); };
  if (events_ == nullptr) {
    ownEvents_ = std::make_unique<match::MatchServerEvents>();
    events_ = ownEvents_.get();
  }
  instance = this;
}

ServerManager::~ServerManager() {
  if (instance == this) instance = nullptr;
}

ServerManager& ServerManager::Instance() {
  assert(instance != nullptr && "no ServerManager has been created");
  return *instance;
}

bool ServerManager::HasInstance() {
  return instance != nullptr;
}

void ServerManager::Start() {
  if (links_.IsOfflineGameMode()) InitializeOffline();
  if (db_ != nullptr) {
    dbSubscription_ = db_->OnConnectionEstablishedEvent.Subscribe(
        [this](const std::string& t) { OnDBConnectionEstablished(t); });
  }
}

ServerManager::PlayerRef ServerManager::TurnPlayer() const {
  if (room.turnIndex < 0 || room.turnIndex >= static_cast<int>(room.turnIndices.size())) {
    return nullptr;
  }
  return room.playersDictionary.Find(room.turnIndices[static_cast<std::size_t>(room.turnIndex)]);
}

ServerManager::PlayerRef ServerManager::NewPlayer() const {
  return std::make_shared<PlayerObject>(links_);
}

ServerManager::PlayerRef ServerManager::NewPlayer(std::string id, std::string name,
                                                  std::string fbId, int discColorIndex) const {
  return std::make_shared<PlayerObject>(std::move(id), std::move(name), std::move(fbId),
                                        discColorIndex, links_);
}

ServerManager::PlayerRef ServerManager::MakeRecord(const PlayerEntry& entry,
                                                   const std::string& gameMode) const {
  PlayerRef record = NewPlayer();
  record->id = entry.id;
  if (entry.bd) record->SetBd(*entry.bd);
  if (entry.partnerPlayer) record->PartnerPlayerId = *entry.partnerPlayer;
  if (entry.fbId) record->SetFBId(*entry.fbId);
  if (entry.fbName) {
    record->SetFBName(*entry.fbName);
  } else {
    record->SetName("");
  }
  if (entry.discColor) record->SetDiscColorIndex(*entry.discColor);
  if (entry.isConnected) record->SetIsConnected(*entry.isConnected);
  if (entry.party) record->SetParty(*entry.party);

  // In arcade games each client keeps the authority on its own score and multiplier: the
  // server's copy of them lags behind the shots this client is still playing. That holds
  // also for an entry that leaves them out.
  const bool own = currentPlayer != nullptr && entry.id == currentPlayer->id && !ownScoreFromRoom_;
  if (gameMode == match::GameManager::STANDARD_MODE) {
    if (entry.score) record->SetScore(*entry.score);
  } else if (gameMode == match::GameManager::ARCADE_MODE) {
    if (own) {
      record->SetScore(currentPlayer->Score());
      record->SetMultiplier(currentPlayer->Multiplier());
    } else {
      if (entry.score) record->SetScore(*entry.score);
      if (entry.multiplier) record->SetMultiplier(*entry.multiplier);
    }
  }
  if (entry.extraScore) record->SetExtraScore(*entry.extraScore);
  if (entry.isQueenPotted) record->SetIsQueenPotted(*entry.isQueenPotted);
  if (entry.strikerId) record->SetStrikerId(*entry.strikerId);
  return record;
}

void ServerManager::WriteRejoinPrefs() {
  engine::Prefs* prefs = prefs_;
  if (prefs == nullptr && engine::Prefs::HasInstance()) prefs = &engine::Prefs::Instance();
  if (prefs == nullptr) return;
  // One write for the three keys: the rejoin check never sees a mix of two rooms.
  engine::Prefs::Batch batch(*prefs);
  prefs->SetString(profile::PlayerStats::kRoomIdKey, room.id);
  prefs->SetString(profile::PlayerStats::kRoomLastTimeKey, RoomLastTimeText(now_()));
  prefs->SetString(profile::PlayerStats::kLastIdKey, playerID);
}

bool ServerManager::UpdateRoom(const engine::json::Json& data) {
  std::string error;
  std::optional<RoomEntry> entry = ParseRoomObject(data, &error);
  if (!entry) {
    engine::log::Warning(kTag, "room update dropped: {}", error);
    return false;
  }

  room.id = entry->id;
  WriteRejoinPrefs();
  room.isClosed = entry->isClosed;
  room.turnIndex = entry->turnIndex;
  // The server counts a turn report only when its count grows past the last one it
  // counted. A device that comes back in a new process starts counting from zero and
  // takes the room's count, or every report it sends would be dropped as a repeat and
  // the server's turn would stay behind the boards'. The count never goes back.
  if (entry->turnCount && *entry->turnCount > room.turnCount) room.turnCount = *entry->turnCount;
  roomId = entry->id;
  room.turnIndices = std::move(entry->turnIndices);

  const std::string gameMode = links_.CurrentGameMode();
  std::vector<PlayerRef> records;
  records.reserve(entry->players.size());
  for (const PlayerEntry& player : entry->players) records.push_back(MakeRecord(player, gameMode));

  // Sorting into this client, its partner and its opponents. The partner is the one this
  // client's new entry names, wherever in the list either of them stands (the server
  // seats players in any order); a room without this client keeps the records it had.
  room.playersDictionary = PlayerDictionary();
  opponentPlayers.clear();
  const bool teams = records.size() >= 3;
  for (const PlayerRef& record : records)
    if (record->id == playerID) currentPlayer = record;
  for (const PlayerRef& record : records) {
    if (record->id == playerID) {
      // this client
    } else if (teams && currentPlayer && !currentPlayer->PartnerPlayerId.empty() &&
               record->id == currentPlayer->PartnerPlayerId) {
      partnerPlayer = record;
    } else {
      opponentPlayers.push_back(record);
    }
    room.playersDictionary.Set(record->id, record);
  }

  // Seats around the board in turn order; an id without a record has no seat to turn.
  const int step = room.turnIndices.size() == 2 ? 180 : 90;
  for (std::size_t j = 0; j < room.turnIndices.size(); ++j) {
    if (PlayerRef record = room.playersDictionary.Find(room.turnIndices[j])) {
      record->SetAngle(step * static_cast<int>(j));
    }
  }

  room.data = std::move(entry->data);
  if (OnPlayersListUpdatedEvent.HasSubscribers()) OnPlayersListUpdatedEvent.Raise();
  return true;
}

OrderedJson ServerManager::DiscPositionsToJson() const {
  const physics::CollisionScript* board = links_.seats ? links_.seats->MainBoard() : nullptr;
  if (board == nullptr) return OrderedJson::array();
  return online::DiscPositionsToJson(DiscPositions(*board));
}

OrderedJson ServerManager::RoomToJson() const {
  OrderedJson out = OrderedJson::object();
  out["id"] = roomId;
  out["turnIndex"] = room.turnIndex;
  out["turnCount"] = room.turnCount;
  out["data"] = DiscPositionsToJson();
  out["players"] = room.playersJSONArr();
  return out;
}

int ServerManager::turnNextIndex(int index, int increment) const {
  const int next = index + increment;
  return next < static_cast<int>(room.turnIndices.size()) ? next : 0;
}

void ServerManager::Reset() {
  if (links_.IsOfflineGameMode() || links_.IsOfflineScreen()) return;
  auto clear = [](PlayerObject& player) {
    player.SetExtraScore(0);
    player.SetScore(0);
    player.SetIsQueenPotted(false);
  };
  if (currentPlayer) clear(*currentPlayer);
  for (const PlayerRef& opponent : opponentPlayers) clear(*opponent);
  if (partnerPlayer) clear(*partnerPlayer);
}

void ServerManager::InitializeOffline() {
  currentPlayer = NewPlayer();
  currentPlayer->SetName("Player_1");
}

ServerManager::PlayerRef ServerManager::PrepareOfflinePlayer() {
  if (currentPlayer) {
    currentPlayer->DiscType = PlayerObject::DiscKind::White;
  } else {
    currentPlayer = NewPlayer(kOfflinePlayerId, kOfflinePlayerId, "", 1);
  }
  currentPlayer->SetAngle(0);
  playerID = currentPlayer->id;
  currentPlayer->SetExtraScore(0);
  currentPlayer->SetScore(0);
  currentPlayer->SetIsQueenPotted(false);
  return currentPlayer;
}

void ServerManager::OfflineRoom2Players() {
  PlayerRef self = PrepareOfflinePlayer();
  PlayerRef opponent = NewPlayer(kComputerIds[0], kComputerNames[0], "", 0);

  room.turnIndices = {self->id, opponent->id};
  room.turnIndex = 0;
  partnerPlayer = nullptr;
  opponentPlayers = {opponent};
  room.playersDictionary = PlayerDictionary();
  room.playersDictionary.Set(self->id, self);
  room.playersDictionary.Set(opponent->id, opponent);

  // The opponent's striker is chosen before its seat is turned, as the seats expect.
  StartOfflineMatch();
}

void ServerManager::OfflineRoom4Players() {
  PlayerRef self = PrepareOfflinePlayer();
  PlayerRef left = NewPlayer(kComputerIds[0], kComputerNames[0], "", 0);
  PlayerRef partner = NewPlayer(kComputerIds[1], kComputerNames[1], "", 1);
  PlayerRef right = NewPlayer(kComputerIds[2], kComputerNames[2], "", 0);

  room.turnIndices = {self->id, left->id, partner->id, right->id};
  room.turnIndex = 0;
  partnerPlayer = partner;
  opponentPlayers = {left, right};
  room.playersDictionary = PlayerDictionary();
  for (const PlayerRef& player : {self, left, partner, right}) {
    room.playersDictionary.Set(player->id, player);
  }
  self->PartnerPlayerId = partner->id;
  partner->PartnerPlayerId = self->id;
  left->PartnerPlayerId = right->id;
  right->PartnerPlayerId = left->id;
  left->SetAngle(90);
  partner->SetAngle(180);
  right->SetAngle(270);
  StartOfflineMatch();
}

void ServerManager::StartOfflineMatch() {
  // From the login screen's offline button every computer player has the plain striker;
  // from the lobby each draws one of the five others.
  const bool fromOfflineScreen = links_.IsOfflineScreen();
  bool first = true;
  for (const auto& [id, player] : room.playersDictionary) {
    if (std::exchange(first, false)) continue;
    if (fromOfflineScreen) {
      player->SetStrikerId(kOfflineScreenStriker);
    } else {
      const int n = engine::Engine::Instance().random().Range(2, 7);
      player->SetStrikerId("s00" + std::to_string(n));
    }
  }
  if (room.turnIndices.size() == 2) {
    if (PlayerRef opponent = OpponentPlayer()) opponent->SetAngle(180);
  }

  if (OnPlayersListUpdatedEvent.HasSubscribers()) OnPlayersListUpdatedEvent.Raise();
  StartTimer(kOfflineStartDelay, [this] {
    if (OnGameStartEvent.HasSubscribers()) OnGameStartEvent.Raise(room);
  });
}

}  // namespace online
