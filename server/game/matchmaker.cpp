/*
 * Groups waiting seats into rooms, with one first-come queue per match key. Join makes a room as
 * soon as its queue is long enough, TakeDue makes one with bots once the front seat has waited
 * long enough, and NextDeadline tells when that will next be the case. Join, Leave and TakeDue
 * erase a queue they empty, so the map holds only keys with someone waiting.
 */
#include "server/game/matchmaker.h"

#include <algorithm>

namespace server::game {

std::optional<RoomToMake> Matchmaker::Join(const MatchKey& match, Seat seat,
                                           SteadyClock::time_point now, bool& queued) {
  // Every queue is searched, not just the one for this key, and before queues_[match] can create
  // an entry.
  for (const auto& [key, queue] : queues_) {
    for (const Waiter& waiter : queue) {
      if (waiter.seat.connection == seat.connection) {
        queued = false;
        return std::nullopt;
      }
    }
  }
  queued = true;
  std::deque<Waiter>& queue = queues_[match];
  queue.push_back({std::move(seat), now});
  if (queue.size() < static_cast<std::size_t>(match.players)) return std::nullopt;
  RoomToMake room{match, {}};
  for (int i = 0; i < match.players; ++i) {
    room.seats.push_back(std::move(queue.front().seat));
    queue.pop_front();
  }
  // This ends the life of the queue reference, so nothing may use it afterwards.
  if (queue.empty()) queues_.erase(match);
  return room;
}

bool Matchmaker::Leave(socketio::ConnectionId connection) {
  for (auto it = queues_.begin(); it != queues_.end(); ++it) {
    auto& queue = it->second;
    auto found = std::find_if(queue.begin(), queue.end(), [&](const Waiter& waiter) {
      return waiter.seat.connection == connection;
    });
    if (found == queue.end()) continue;
    queue.erase(found);
    if (queue.empty()) queues_.erase(it);
    return true;
  }
  return false;
}

std::vector<RoomToMake> Matchmaker::TakeDue(SteadyClock::time_point now) {
  std::vector<RoomToMake> rooms;
  for (auto it = queues_.begin(); it != queues_.end();) {
    auto& queue = it->second;
    // Seats are appended as they join, so the front has waited longest. With a 10 s wait and four
    // players, seats queued at 0 s and 6 s both leave at 10 s, joined by two bots.
    while (!queue.empty() && now - queue.front().since >= botWait_) {
      RoomToMake room{it->first, {}};
      while (!queue.empty() && room.seats.size() < static_cast<std::size_t>(it->first.players)) {
        room.seats.push_back(std::move(queue.front().seat));
        queue.pop_front();
      }
      while (room.seats.size() < static_cast<std::size_t>(it->first.players))
        room.seats.push_back(BotSeat(botNames_++));
      rooms.push_back(std::move(room));
    }
    // Erasing returns the following entry; advancing an erased iterator would be undefined.
    it = queue.empty() ? queues_.erase(it) : std::next(it);
  }
  return rooms;
}

std::optional<SteadyClock::time_point> Matchmaker::NextDeadline() const {
  std::optional<SteadyClock::time_point> next;
  for (const auto& [key, queue] : queues_) {
    if (queue.empty()) continue;
    const auto deadline = queue.front().since + botWait_;
    if (!next || deadline < *next) next = deadline;
  }
  return next;
}

std::size_t Matchmaker::Waiting() const {
  std::size_t count = 0;
  for (const auto& [key, queue] : queues_) count += queue.size();
  return count;
}

}  // namespace server::game
