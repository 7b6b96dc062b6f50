// RoomRequests: what the waiting screens ask of the game server (join a matchmade room,
// join an election room). The game-server client implements it; until one is handed over,
// SendRoomRequest logs the request and drops it, exactly as a request made while not
// connected is dropped.
// Dependencies: engine (log). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

namespace screens {

class RoomRequests {
 public:
  virtual ~RoomRequests() = default;
  /// Sends one request by its event name ("Join2PlayersRoom", "Join4PlayersRoom",
  /// "JoinElectionRoom"); `party` is the election party, "" for the others.
  virtual void Send(std::string_view event, const std::string& party) = 0;
};

/// Sends through `requests`, or logs and drops the request when there is none.
void SendRoomRequest(RoomRequests* requests, std::string_view event, const std::string& party = "");

}  // namespace screens
