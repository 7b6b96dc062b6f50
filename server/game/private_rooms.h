// Private rooms: a friend's challenge waiting to be filled. The challenger's
// "CreatePrivateRoom" opens one with him seated and his friends invited (one for a
// two-player game; his partner and two opponents for a four-player one); each invitee's
// "JoinPrivateRoom" takes his seat, and the full room becomes a game room that starts as
// a matchmade one does. A decline, the departure of anyone seated, or the wait running
// out ends the room: the challenger hears that the friend "isn't available at the
// moment", and invitees who had joined that the match is gone.
//
// Like Room, every handler returns what to send and changes nothing when it refuses, and
// time is passed in. The class holds no lock: its owner (friends.h) serialises the calls.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/game/matchmaker.h"
#include "server/game/room.h"

namespace server::game {

/// A friend invited to a private room: his social id and the name the others see.
struct Invitee {
  std::string fbId;
  std::string fbName;
};

/// A private room whose seats are all taken: it keeps the id and key its players were
/// given, and its seats come in turn order, sides as the challenger chose them.
struct FilledPrivateRoom {
  RoomToMake made;
  std::string id;
  std::string key;
};

/// What a social request did: the messages to send, a refusal (for the log; nothing
/// changed), a note for the log (accepted), and the room to make when one filled.
struct SocialOutcome {
  Outbox out;
  std::string refusal;
  std::string note;
  std::optional<FilledPrivateRoom> room;
  std::string opened;  // the id of the private room it opened
  bool Refused() const { return !refusal.empty(); }
};

class PrivateRooms {
 public:
  explicit PrivateRooms(std::chrono::milliseconds wait) : wait_(wait) {}

  /// Opens a room for `match` (2 or 4 players) with `challenger` seated (his social id and
  /// name set) and `invitees` (two players: the opponent; four: partner, opponent, the
  /// opponent's partner), all distinct. An earlier room of the challenger's connection
  /// ends first. The challenger gets "OnPrivateRoomJoined" with the room key; `roomId`
  /// names the new room.
  SocialOutcome Create(Seat challenger, MatchKey match, std::vector<Invitee> invitees,
                       SteadyClock::time_point now, std::string& roomId);
  /// The challenge that the room's invitees are shown (without a "command"): "gameMode",
  /// "roomCategory", "roomId" and "players", the challenger first with his partner.
  std::optional<nlohmann::json> Invitation(const std::string& roomId) const;
  /// The invitee with `joiner.fbId` takes his seat: "OnPrivateRoomJoined" to him, and the
  /// room to make once every seat is taken. An unknown room, or one that does not invite
  /// him, is refused with "OnPrivateRoomJoinError" to him. A room he waited in before
  /// ends first.
  SocialOutcome Join(const std::string& roomId, Seat joiner);
  /// The invitee `fbId` (named `fbName`) declines: the room ends.
  SocialOutcome Decline(const std::string& roomId, const std::string& fbId,
                        const std::string& fbName);
  /// The connection leaves the room it waits in (a leave, a join elsewhere, its end).
  SocialOutcome Leave(socketio::ConnectionId connection);
  /// Ends the rooms whose wait ran out by `now`.
  SocialOutcome Expire(SteadyClock::time_point now);

  bool Has(const std::string& roomId) const;
  /// The private room the connection waits in; empty when none.
  std::string RoomOf(socketio::ConnectionId connection) const;
  std::size_t Count() const { return rooms_.size(); }

 private:
  struct Place {
    Invitee invitee;
    std::optional<Seat> seat;  // taken once he joined
  };
  struct Waiting {
    std::string id;
    std::string key;
    MatchKey match;
    Seat challenger;
    std::vector<Place> places;
    SteadyClock::time_point deadline;
  };
  // Ends `room`: "OnInvitationDeclined" with `name` to the challenger and
  // "OnPrivateRoomJoinError" to the invitees who had joined, except `except`.
  void End(std::size_t index, const std::string& name, socketio::ConnectionId except, Outbox& out);
  FilledPrivateRoom Fill(Waiting& room) const;

  std::chrono::milliseconds wait_;
  std::vector<Waiting> rooms_;  // few at a time; searched in order
};

/// Each human player's socket data "OnGameStartedAndPrivateRoomJoined" with the room key
/// ("key") and the room ("room"), for a private room's start.
Outbox PrivateRoomStart(const Room& room);

/// The socket data `message` for the player on `seat`, sealed with his handshake key.
Outgoing SocketDataTo(const Seat& seat, const nlohmann::json& message);

}  // namespace server::game
