#include "server/game/room.h"

#include <algorithm>
#include <random>

namespace server::game {

Room::Room(std::string id, std::string key, MatchKey match, std::vector<Seat> seats)
    : id_(std::move(id)), key_(std::move(key)), match_(match), seats_(std::move(seats)) {
  std::mt19937 draw{std::random_device{}()};
  std::shuffle(seats_.begin(), seats_.end(), draw);
  const std::size_t count = seats_.size();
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
          {"turnIndices", std::move(turnIndices)},
          {"players", std::move(players)},
          {"data", data_},
          {"gameMode", std::to_string(match_.gameMode)}};
}

nlohmann::json Room::GameStartedData() const {
  return {{"command", "OnGameStarted"}, {"roomKey", key_}, {"roomData", Json()}};
}

}  // namespace server::game
