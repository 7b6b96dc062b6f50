#include "server/game/room.h"

#include <algorithm>
#include <random>

#include "server/game/request_envelope.h"
#include "server/game/value_checks.h"
#include "server/limits.h"

namespace server::game {
namespace {

Handled Refuse(std::string reason) {
  Handled handled;
  handled.refusal = std::move(reason);
  return handled;
}

Handled Ignore(std::string reason) {
  Handled handled;
  handled.ignored = std::move(reason);
  return handled;
}

// A colour has nine discs; a side that has all of its colour off the board has won.
constexpr int kDiscsPerColour = 9;

physics::DiscType ColourOf(const Seat& seat) {
  return seat.discColor == 1 ? physics::DiscType::White : physics::DiscType::Black;
}

// The discs of seat i's colour that its side has pocketed, as the game counts them: the
// seat's own and extra score, and its partner's own score in four-player rooms.
int SideCount(const std::vector<Seat>& seats, std::size_t i) {
  int count = seats[i].score + seats[i].extraScore;
  if (seats.size() == 4) count += seats[(i + 2) % 4].score;
  return count;
}

// Why the counters claim more discs of a colour off the board than `board` has, if so.
std::string CheckCounters(const std::vector<Seat>& seats, const Referee& board) {
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const int claimed = SideCount(seats, i);
    const int potted = board.Potted(ColourOf(seats[i]));
    if (claimed > potted)
      return "the counters of " + seats[i].id + " claim " + std::to_string(claimed) +
             " discs of their colour off the board, the referee has " + std::to_string(potted);
  }
  return {};
}

}  // namespace

Room::Room(std::string id, std::string key, MatchKey match, std::vector<Seat> seats,
           std::shared_ptr<const physics::BoardDefinition> board, bool shuffle)
    : id_(std::move(id)), key_(std::move(key)), match_(match), seats_(std::move(seats)) {
  if (shuffle) {
    std::mt19937 draw{std::random_device{}()};
    std::shuffle(seats_.begin(), seats_.end(), draw);
  }
  const std::size_t count = seats_.size();
  left_.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    Seat& seat = seats_[i];
    seat.roomCategory = match_.table;
    if (count == 4) {
      seat.discColor = i % 2 == 0 ? 1 : 0;
      seat.partnerPlayer = seats_[(i + 2) % 4].id;
    } else {
      seat.discColor = i == 0 ? 1 : 0;
      seat.partnerPlayer.clear();
    }
  }
  booked_.assign(count, false);
  if (board && match_.gameMode == 0) {
    referee_ = std::make_unique<Referee>(std::move(board));
    data_ = referee_->DiscList();
  }
  // The match starts as the room is made: every human pays the table's fee.
  for (const Seat& seat : seats_)
    if (!seat.bd && seat.account != 0) coins_.push_back(TableFeeEntry(seat.account, match_.table));
}

bool Room::SameSide(std::size_t a, std::size_t b) const {
  return seats_.size() == 4 ? a % 2 == b % 2 : a == b;
}

void Room::SettleMatch(std::optional<std::size_t> winner) {
  // The election counts the win for the winner's party, as the server decided it.
  if (match_.election && !std::exchange(partyWinDecided_, true) && winner &&
      !seats_[*winner].bd && !seats_[*winner].party.empty())
    partyWin_ = seats_[*winner].party;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (booked_[i]) continue;
    booked_[i] = true;
    const Seat& seat = seats_[i];
    if (seat.bd || seat.account == 0) continue;
    coins_.push_back(winner && SameSide(i, *winner) ? WinEntry(seat.account, match_.table)
                                                    : LossEntry(seat.account));
  }
}

bool Room::IsOver() const {
  if (over_) return true;
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (!seats_[i].bd && !left_[i]) return false;
  return true;
}

nlohmann::json Room::Json() const {
  nlohmann::json turnIndices = nlohmann::json::array();
  nlohmann::json players = nlohmann::json::array();
  for (const Seat& seat : seats_) {
    turnIndices.push_back(seat.id);
    players.push_back(SeatJson(seat));
  }
  return {{"id", id_},
          {"isClosed", isClosed_},
          {"turnIndex", turnIndex_},
          {"turnCount", turnCount_},
          {"turnIndices", std::move(turnIndices)},
          {"players", std::move(players)},
          {"data", data_},
          {"gameMode", std::to_string(match_.gameMode)}};
}

Outgoing Room::SocketData(const Seat& seat, const nlohmann::json& message) const {
  return {seat.connection,
          "OnSocketData",
          {{"data", Seal(message, seat.handshakeKey)}, {"token", seat.token}}};
}

Outbox Room::Broadcast(const nlohmann::json& message, socketio::ConnectionId except) const {
  Outbox out;
  const std::string sealed = Seal(message, key_);
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& seat = seats_[i];
    if (seat.bd || left_[i] || !seat.isConnected || seat.connection == except) continue;
    out.push_back({seat.connection, "OnBroadCastedData", {{"data", sealed}}});
  }
  return out;
}

Outbox Room::Start() const {
  const nlohmann::json started = {
      {"command", "OnGameStarted"}, {"roomKey", key_}, {"roomData", Json()}};
  Outbox out;
  for (const Seat& seat : seats_)
    if (!seat.bd) out.push_back(SocketData(seat, started));
  return out;
}

int Room::SeatOf(socketio::ConnectionId from) const {
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (!seats_[i].bd && !left_[i] && seats_[i].connection == from) return static_cast<int>(i);
  return -1;
}

bool Room::PlayedByRoom(int seat) const {
  return seats_[static_cast<std::size_t>(seat)].bd || left_[static_cast<std::size_t>(seat)];
}

bool Room::AnyPlayedByRoom() const {
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (PlayedByRoom(static_cast<int>(i))) return true;
  return false;
}

void Room::NextTurn(int turnIndex) {
  held_.clear();  // any other way the turn passes ends the wait too
  // A new turn starts from the referee's board, also when the last shot's report never
  // came (the turn timed out): that is what a sync or a rejoin hands out from now on.
  if (referee_) data_ = referee_->DiscList();
  turnIndex_ = turnIndex;
  ++turnEpoch_;
  botStrikeRelayed_ = false;
  lastAction_ = "TURN";
}

Handled Room::Request(socketio::ConnectionId from, const std::string& command,
                      const nlohmann::json& data) {
  const int seat = SeatOf(from);
  if (seat < 0) return Refuse("not a player of room " + id_);
  if (over_) return Refuse("the match of room " + id_ + " is over");
  const bool turnRequest = command == "Strike" || command == "UpdateTurnIndex";
  if (turnRequest && !held_.empty() && held_.front().seat == seat) {
    // The device is ahead of the room: its shots and reports keep their order behind the
    // held strike.
    if (held_.size() >= kMostHeld) return Refuse("too many requests ahead of the turn report");
    held_.push_back({seat, command, data});
    return Ignore("a request behind a held strike: held with it");
  }
  if (command == "Strike") return Strike(seat, data);
  if (command == "UpdateAimPosition") return Aim(seat, data);
  if (command == "UpdateTurnIndex") return TurnReport(seat, data);
  Seat& sender = seats_[static_cast<std::size_t>(seat)];
  Handled handled;
  if (command == "ChatMessage") {
    std::int64_t type = 0;
    std::string message;
    if (!ReadText(data, "message", limits::kGameChatBytes, message))
      return Refuse("message is not a text of at most " + std::to_string(limits::kGameChatBytes) +
                    " bytes");
    if (!ReadInt(data, "type", 0, 1, type)) return Refuse("type is neither 0 nor 1");
    handled.out = Broadcast(
        {{"command", "OnChatMessage"}, {"sender", sender.id}, {"message", message}, {"type", type}},
        sender.connection);
  } else if (command == "OnStrikerIdUpdated") {
    std::string striker;
    if (!ReadText(data, "id", limits::kGameShortTextBytes, striker))
      return Refuse("id is not a striker id");
    sender.strikerId = striker;
    handled.out =
        Broadcast({{"command", "OnStrikerIdUpdated"}, {"sender", sender.id}, {"id", striker}},
                  sender.connection);
  } else if (command == "OnJammerAdded") {
    std::int64_t pocket = 0;
    if (match_.gameMode != 1) return Refuse("jammers belong to arcade games");
    if (!ReadInt(data, "pocketIndex", 0, 3, pocket)) return Refuse("pocketIndex is not a pocket");
    handled.out =
        Broadcast({{"command", "OnJammerAdded"}, {"pocketIndex", pocket}}, sender.connection);
  } else {
    return Refuse("not a request of a room");
  }
  return handled;
}

Handled Room::Strike(int seat, const nlohmann::json& data) {
  const Seat& sender = seats_[static_cast<std::size_t>(seat)];
  if (!data.contains("isBD") || !data["isBD"].is_boolean()) return Refuse("isBD is not a bool");
  const bool forBot = data["isBD"].get<bool>();
  const bool arcade = IsArcade();
  if (arcade) {
    // Both shoot at any time, each on a board of his own; a bot's strike needs a bot.
    if (forBot && !AnyPlayedByRoom()) return Refuse("a strike for a bot in a game without one");
  } else {
    // The next shooter's device knows its turn as soon as its board rests, which may be
    // before the last shooter's turn report has come here: its strike (and what that device
    // sends after it, see Request) waits for that report, which decides whether it is in turn.
    if (lastAction_ == "STRIKE" && held_.empty() &&
        (forBot ? !PlayedByRoom(turnIndex_) : turnIndex_ != seat)) {
      held_.push_back({seat, "Strike", data});
      return Ignore("a strike before the last shot's turn report: held until it comes");
    }
    const bool roomsTurn = PlayedByRoom(turnIndex_);
    if (forBot != roomsTurn)
      return Refuse(forBot ? "a strike for a bot in a player's turn" : "a strike out of turn");
    if (!forBot && turnIndex_ != seat) return Refuse("a strike out of turn");
  }
  std::string reason;
  auto position = CheckVector(data, "strikerPosition", kBoardReach, reason);
  auto collision =
      position ? CheckVector(data, "collisionPoint", kBoardReach, reason) : std::nullopt;
  auto force =
      collision ? CheckVector(data, "force", kStrongestShot, reason, kStrongestShot) : std::nullopt;
  auto discs = force ? CheckDiscList(data, "data", reason) : std::nullopt;
  if (!discs) return Refuse(reason);
  if (forBot && botStrikeRelayed_ && !arcade)
    return Ignore("the bot's strike of this turn went out already");
  if (referee_) {
    if (std::string why = referee_->PlayStrike(*discs, *force, *collision); !why.empty())
      return Refuse(why + " (room " + id_ + ")");
    refereedTurnCount_ = turnCount_;
  }

  data_ = std::move(*discs);
  lastAction_ = "STRIKE";
  lastStrike_ = {{"strikerPosition", *position}, {"collisionPoint", *collision}, {"force", *force}};
  botStrikeRelayed_ = forBot;
  ++turnEpoch_;  // the shot runs: the clock waits for its turn report
  nlohmann::json message = {{"command", "OnStrike"}, {"room", Json()}};
  message.update(lastStrike_);
  Handled handled;
  // A player's own shot is not sent back to him; a bot's shot goes to every device,
  // since none plays it before it comes back.
  handled.out = Broadcast(message, forBot ? 0 : sender.connection);
  return handled;
}

Handled Room::Aim(int seat, const nlohmann::json& data) {
  const Seat& sender = seats_[static_cast<std::size_t>(seat)];
  if (data.contains("roomId") && data["roomId"] != id_) return Refuse("aim for another room");
  const bool forBot = data.contains("isBD") && data["isBD"] == true;
  if (IsArcade()) {
    if (forBot && !AnyPlayedByRoom()) return Refuse("aim for a bot in a game without one");
  } else if (forBot ? !PlayedByRoom(turnIndex_) : turnIndex_ != seat) {
    return Refuse("aim out of turn");
  }
  std::string reason;
  auto position = CheckVector(data, "position", kBoardReach, reason);
  auto direction =
      position ? CheckVector(data, "direction", kDirectionReach, reason) : std::nullopt;
  if (!direction) return Refuse(reason);
  Handled handled;
  handled.out = Broadcast(
      {{"command", "OnAimPositionUpdated"}, {"position", *position}, {"direction", *direction}},
      sender.connection);
  return handled;
}

Handled Room::TurnReport(int seat, const nlohmann::json& data) {
  if (!data.contains("id") || data["id"] != id_) return Refuse("a turn report for another room");
  const auto count = static_cast<std::int64_t>(seats_.size());
  std::int64_t next = 0;
  std::int64_t turnCount = 0;
  if (!ReadInt(data, "turnIndex", 0, count - 1, next)) return Refuse("turnIndex is not a seat");
  if (!ReadInt(data, "turnCount", 0, std::numeric_limits<std::int32_t>::max(), turnCount))
    return Refuse("turnCount is not a count");
  std::string reason;
  auto discs = CheckDiscList(data, "data", reason);
  if (!discs) return Refuse(reason);
  if (!data.contains("players") || !data["players"].is_array() ||
      data["players"].size() > seats_.size())
    return Refuse("players is not a list of the room's players");
  struct Score {
    std::size_t seat;
    int score, extraScore;
    bool queen;
  };
  std::vector<Score> scores;
  for (const nlohmann::json& player : data["players"]) {
    if (!player.is_object() || !player.contains("id")) return Refuse("a player without an id");
    auto found = std::find_if(seats_.begin(), seats_.end(),
                              [&](const Seat& s) { return player["id"] == s.id; });
    if (found == seats_.end()) return Refuse("a player who is not in the room");
    std::int64_t score = 0;
    std::int64_t extra = 0;
    if (!ReadInt(player, "score", -limits::kGameScore, limits::kGameScore, score) ||
        !ReadInt(player, "extraScore", -limits::kGameScore, limits::kGameScore, extra) ||
        !player.contains("isQueenPotted") || !player["isQueenPotted"].is_boolean())
      return Refuse("a player's score, extra score or queen flag is out of range");
    scores.push_back({static_cast<std::size_t>(found - seats_.begin()), static_cast<int>(score),
                      static_cast<int>(extra), player["isQueenPotted"].get<bool>()});
  }
  // An arcade board is its player's alone, and there are no turns: each device's report
  // sets its own player's score, which the room hands to the other device with each of
  // this player's next strikes. Nobody else's score is taken from it.
  if (IsArcade()) {
    for (const Score& s : scores) {
      if (s.seat != static_cast<std::size_t>(seat)) continue;
      seats_[s.seat].score = s.score;
      seats_[s.seat].extraScore = s.extraScore;
    }
    return {};
  }
  // Every device's report of the refereed shot is checked, whichever counts: a device
  // whose board differs is cheating or broken. A report of an earlier turn than that shot
  // (one that arrives late) is not about the referee's board.
  if (referee_ && turnCount > refereedTurnCount_) {
    if (std::string why = referee_->CheckReport(*discs); !why.empty())
      return Refuse(std::string(kReportDisagrees) + " of room " + id_ + ": " + why);
  }
  // Every device reports every turn; the shooter's report (any device's for a turn the
  // room plays) counts, once. A shooter whose connection dropped may never send his (a
  // device killed as his shot came to rest): then another device's report of the shot
  // counts, or the room's turn would stay with him while the boards play on without him.
  const Seat& holder = seats_[static_cast<std::size_t>(turnIndex_)];
  if (!PlayedByRoom(turnIndex_) && holder.isConnected && turnIndex_ != seat)
    return Ignore("a turn report of a player not in turn");
  if (turnCount <= turnCount_) return Ignore("a turn report of a turn already reported");

  std::vector<Seat> seats = seats_;
  for (const Score& s : scores) {
    seats[s.seat].score = s.score;
    seats[s.seat].extraScore = s.extraScore;
    seats[s.seat].isQueenPotted = s.queen;
  }
  std::optional<Referee> board;
  if (referee_) {
    board = *referee_;
    board->TakeReturns(*discs);
    if (std::string why = CheckCounters(seats, *board); !why.empty())
      return Refuse("a turn report in room " + id_ + " where " + why);
  }
  seats_ = std::move(seats);
  if (board) {
    *referee_ = std::move(*board);  // NextTurn hands its board out
  } else {
    data_ = std::move(*discs);
  }
  turnCount_ = turnCount;
  std::vector<Held> held = std::exchange(held_, {});
  NextTurn(static_cast<int>(next));
  if (match_.gameMode == 0) {
    // The shot's result as every device decides it: a side with its colour cleared wins,
    // the shooter's side first.
    for (std::size_t k = 0; k < seats_.size(); ++k) {
      const std::size_t i = (static_cast<std::size_t>(seat) + k) % seats_.size();
      if (SideCount(seats_, i) >= kDiscsPerColour) {
        SettleMatch(i);
        break;
      }
    }
  }
  return PlayHeld(std::move(held));
}

Handled Room::PlayHeld(std::vector<Held> held) {
  Handled played;
  for (Held& request : held) {
    if (over_) break;
    Handled one = request.command == "Strike" ? Strike(request.seat, request.data)
                                              : TurnReport(request.seat, request.data);
    for (Outgoing& message : one.out) played.out.push_back(std::move(message));
    const std::string& note = one.Refused() ? one.refusal : one.ignored;
    if (note.empty()) continue;
    if (!played.ignored.empty()) played.ignored += "; ";
    played.ignored +=
        "the held " + request.command + (one.Refused() ? " was refused: " : ": ") + note;
  }
  return played;
}

Outbox Room::TurnTimedOut(std::uint64_t epoch) {
  if (epoch != turnEpoch_ || over_ || match_.gameMode != 0) return {};
  NextTurn((turnIndex_ + 1) % static_cast<int>(seats_.size()));
  return Broadcast({{"command", "OnTurnTimedout"}, {"turnIndex", turnIndex_}});
}

Outbox Room::ArcadeTimedOut() {
  if (over_) return {};
  // The match is settled on the scores of the reports counted so far: a shot still running
  // on a device (or its report still on the way) counts for nobody. Every device shows
  // these scores and decides its result from them, so all agree with the booking below.
  nlohmann::json scores = nlohmann::json::array();
  for (const Seat& seat : seats_) scores.push_back({{"id", seat.id}, {"score", seat.score}});
  Outbox out = Broadcast({{"command", "OnArcadeTimeOut"}, {"scores", std::move(scores)}});
  over_ = true;
  // The higher score wins; with equal scores nobody does.
  std::optional<std::size_t> winner;
  bool tied = false;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (!winner || seats_[i].score > seats_[*winner].score) {
      winner = i;
      tied = false;
    } else if (seats_[i].score == seats_[*winner].score) {
      tied = true;
    }
  }
  SettleMatch(tied ? std::nullopt : winner);
  return out;
}

Outbox Room::Departed(int seat) {
  const auto index = static_cast<std::size_t>(seat);
  left_[index] = true;
  seats_[index].isConnected = false;
  // Sides: each player alone in two-player rooms, the facing pairs in four-player rooms.
  auto sameSide = [&](std::size_t a, std::size_t b) { return SameSide(a, b); };
  // Leaving a running match loses it (an arcade match whose clock ran out is not running).
  if (!over_ && !booked_[index]) {
    booked_[index] = true;
    if (seats_[index].account != 0) coins_.push_back(LossEntry(seats_[index].account));
  }
  bool sideRemains = false;  // a human of the leaver's side is still in the room
  for (std::size_t j = 0; j < seats_.size(); ++j)
    if (sameSide(j, index) && !seats_[j].bd && !left_[j]) sideRemains = true;
  Outbox out;
  const nlohmann::json room = Json();
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& other = seats_[i];
    if (other.bd || left_[i] || !other.isConnected) continue;
    out.push_back({other.connection, "OpponentLeft", {{"id", seats_[index].id}, {"room", room}}});
    if (!sideRemains && !sameSide(i, index)) {
      // Bots do not keep a side in the match: the players who stay win.
      out.push_back({other.connection, "AllOpponentsLeft", nlohmann::json::object()});
      out.push_back(SocketData(other, {{"command", "OnAllOpponentsLeft"}}));
    }
  }
  if (!sideRemains && !over_) {
    over_ = true;
    // The players who stay win: book the side of any seat across from the leaver.
    for (std::size_t i = 0; i < seats_.size(); ++i)
      if (!sameSide(i, index)) {
        SettleMatch(i);
        break;
      }
  }
  return out;
}

Handled Room::Leave(socketio::ConnectionId from) {
  const int seat = SeatOf(from);
  if (seat < 0) return Refuse("not a player of room " + id_);
  Handled handled;
  handled.out.push_back({from, "RoomLeft", nlohmann::json::object()});
  Outbox departed = Departed(seat);
  handled.out.insert(handled.out.end(), departed.begin(), departed.end());
  return handled;
}

bool Room::Offline(socketio::ConnectionId from, Outbox& out) {
  const int seat = SeatOf(from);
  if (seat < 0) return false;
  Seat& player = seats_[static_cast<std::size_t>(seat)];
  player.isConnected = false;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& other = seats_[i];
    if (other.bd || left_[i] || !other.isConnected) continue;
    out.push_back({other.connection, "PlayerOffline", {{"id", player.id}}});
  }
  return true;
}

Outbox Room::RejoinWindowEnded(const std::string& id) {
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (seats_[i].id == id && !seats_[i].bd && !left_[i] && !seats_[i].isConnected)
      return Departed(static_cast<int>(i));
  }
  return {};
}

Handled Room::Rejoin(const std::string& oldId, const Seat& seat) {
  auto found =
      std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.id == oldId; });
  if (found == seats_.end() || found->bd)
    return Refuse("no seat " + oldId.substr(0, 32) + " in room " + id_);
  const auto index = static_cast<std::size_t>(found - seats_.begin());
  if (left_[index] || over_) return Refuse("the seat's player has left room " + id_);
  if (found->isConnected) return Refuse("the seat's player is still connected");
  if (found->account != seat.account) return Refuse("the seat is another account's");
  found->connection = seat.connection;
  found->id = seat.id;
  found->handshakeKey = seat.handshakeKey;
  found->token = seat.token;
  found->isConnected = true;
  for (Seat& other : seats_)
    if (other.partnerPlayer == oldId) other.partnerPlayer = seat.id;
  Handled handled;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    const Seat& other = seats_[i];
    if (i == index || other.bd || left_[i] || !other.isConnected) continue;
    handled.out.push_back(
        {other.connection, "PlayerIDChanged", {{"oldId", oldId}, {"newId", seat.id}}});
  }
  // A strike may be in flight: "data" is then the board it was struck on, and the device
  // plays it from there as the others do (the same fields as a sync's).
  nlohmann::json rejoined = {
      {"command", "OnGameRejoined"}, {"roomKey", key_}, {"roomData", Json()}};
  AddLastAction(rejoined);
  handled.out.push_back(SocketData(*found, rejoined));
  return handled;
}

void Room::AddLastAction(nlohmann::json& message) const {
  message["lastAction"] = lastAction_;
  message["strikeData"] = lastStrike_.is_object() ? lastStrike_ : nlohmann::json::object();
}

Handled Room::Sync(socketio::ConnectionId from) const {
  const int seat = SeatOf(from);
  if (seat < 0) return Refuse("not a player of room " + id_);
  nlohmann::json data = Json();
  AddLastAction(data);
  Handled handled;
  handled.out.push_back(
      {seats_[static_cast<std::size_t>(seat)].connection, "SyncingData", std::move(data)});
  return handled;
}

}  // namespace server::game
