// What the match controller hears from and tells the game server beyond the room model's
// own two events (the players list and the game start, online::ServerManager):
//   MatchServerEvents: the server's match events, each raised on the main thread with
//     values already checked by the client (positions in the transport form, one entry
//     per body of the main board in body order). The game-server client raises them; the
//     scene's owner keeps the one instance, and tests raise them by hand.
//   MatchRequests: the turn report the controller sends after each decided shot.
//   ShotRecording: the replay recorder's shot boundaries.
// Dependencies: engine (Event, math), online (room model). Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "online/room_object.h"

namespace match {

using Positions = std::vector<online::DiscPositionAndPotStatus>;

struct MatchServerEvents {
  /// This device rejoined a running match: the room and its board.
  engine::Event<online::RoomObject&, const Positions&> OnGameRejoinedEvent;
  engine::Event<> OnGameRejoinedErrorEvent;
  /// Another device shot: striker start, first contact, force (raw values as floats) and
  /// every body's position when it shot.
  engine::Event<engine::Vec3, engine::Vec3, engine::Vec3, const Positions&> OnStrikeEvent;
  /// The shooter moved the striker or turned the aim: position and direction, raw floats.
  engine::Event<engine::Vec3, engine::Vec3> OnAimPositionUpdate;
  /// The server set the turn to this player id (a turn time-out).
  engine::Event<const std::string&> OnTurnUpdateEvent;
  /// A player left a four-player match.
  engine::Event<const std::string&> On4PlayersOtherPlayerLeft;
  /// The server's board and turn, when its last action was not a strike.
  engine::Event<const Positions&, const std::string&> SyncDataEvent;
  engine::Event<> OnConnectedEvent;
  engine::Event<> OnDisconnectedEvent;
};

class MatchRequests {
 public:
  virtual ~MatchRequests() = default;
  /// Reports the decided shot: the room with its turn and every body's position.
  virtual void SendTurnCompleteData() = 0;
};

class ShotRecording {
 public:
  virtual ~ShotRecording() = default;
  /// A force is about to be applied to a striker.
  virtual void OnForceApplied() = 0;
  /// The shot was decided: its recording ends and the next one starts.
  virtual void RestartRecording() = 0;
};

}  // namespace match
