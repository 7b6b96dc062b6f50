// The game server's side of the social network: presence, friend announcements, the
// online-friends query and friends' challenges (private rooms, private_rooms.h).
//
// A connection's social claims ("setFBId" with its social id and name,
// "NotifyFBFriendsAboutLogin" with its friends, "OnFBLogin" with both) count only once
// the store says that the connection's account has that social id attached (the backend's
// "attachFB", which the client runs before "OnFBLogin"); until then nothing is announced
// and nobody sees him online. Friendship counts both ways: a player is announced to, and
// reported online to, only players whom he lists and who list him, so a client cannot
// reach strangers by listing their ids. A challenge may invite only friends the
// challenger listed; one who is online gets it at once ("OnSocketDataDirect"), one who is
// not finds it at his next social attach (the store's pending challenges).
//
// Threads: every call is safe from any thread; the store calls run on the caller's
// thread, outside the lock.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/game/private_rooms.h"
#include "server/game/social_presence.h"
#include "server/store/store.h"

namespace server::game {

/// Who sends a social event or request: his connection as a seat would have it (id,
/// handshake key, token, account), whether he is logged in, and the game room he is in.
struct SocialCaller {
  Seat seat;
  bool loggedIn = false;
  std::string roomId;  // empty when in no game room
};

class Friends {
 public:
  Friends(store::Store& store, SocialPresence& presence, std::chrono::milliseconds privateRoomWait)
      : store_(store), presence_(presence), rooms_(privateRoomWait) {}

  /// The plain events this serves: "setFBId", "NotifyFBFriendsAboutLogin".
  static bool IsEvent(const std::string& name);
  /// The requests this serves: "OnFBLogin", "GetOnlineFriends", "CreatePrivateRoom",
  /// "JoinPrivateRoom", "DeclinePrivateRoomInvitation".
  static bool IsRequest(const std::string& command);

  /// A plain event with its arguments (an array).
  SocialOutcome Event(const SocialCaller& caller, const std::string& name,
                      const nlohmann::json& args);
  /// A request with its action data.
  SocialOutcome Request(const SocialCaller& caller, const std::string& command,
                        const nlohmann::json& data, SteadyClock::time_point now);
  /// With several processes: a "JoinPrivateRoom" or "DeclinePrivateRoomInvitation" for a
  /// private room this process does not hold. Gives the room id and the caller's seat as
  /// the room's process is to take it (social id and name as confirmed here); null when
  /// the room is here or the request would be refused here anyway (Request answers it).
  std::optional<std::pair<std::string, Seat>> ForeignPrivateRoom(const SocialCaller& caller,
                                                                 const std::string& command,
                                                                 const nlohmann::json& data);
  /// The room's side: `joiner` (his social id and name confirmed) takes his seat, or
  /// the invitee `fbId` named `fbName` declines.
  SocialOutcome JoinAs(const std::string& roomId, Seat joiner);
  SocialOutcome DeclineAs(const std::string& roomId, const std::string& fbId,
                          const std::string& fbName);
  /// A login was accepted. A player whose connection dropped and came back (the game does
  /// not log in socially again then) is online again under the social id his account has
  /// attached, with the friends he listed before, and without a new announcement.
  SocialOutcome LoggedIn(const SocialCaller& caller);
  /// The connection leaves the private room it waits in ("LeaveTheRoom", a join).
  SocialOutcome LeavePrivateRoom(socketio::ConnectionId connection);
  /// The connection ended: it is offline, and its private room ends.
  SocialOutcome Ended(socketio::ConnectionId connection);
  /// Ends the private rooms whose wait ran out.
  SocialOutcome Expire(SteadyClock::time_point now);

  std::size_t PrivateRoomsWaiting() const;

 private:
  // What a connection said of itself; counts once confirmed (see above).
  struct Claim {
    std::string fbId;
    std::string fbName;
    std::vector<std::string> friends;
    bool announced = false;  // his friends heard of this login
    bool restored = false;   // taken over from an earlier connection (LoggedIn)
  };

  SocialOutcome SetFBId(const SocialCaller& caller, const nlohmann::json& args);
  SocialOutcome NotifyFriends(const SocialCaller& caller, const nlohmann::json& args);
  SocialOutcome FBLogin(const SocialCaller& caller, const nlohmann::json& data);
  SocialOutcome OnlineFriends(const SocialCaller& caller, const nlohmann::json& data);
  SocialOutcome CreatePrivateRoom(const SocialCaller& caller, const nlohmann::json& data,
                                  SteadyClock::time_point now);
  SocialOutcome JoinPrivateRoom(const SocialCaller& caller, const nlohmann::json& data);
  SocialOutcome Decline(const SocialCaller& caller, const nlohmann::json& data);

  // The connection's claim, now to be `fbId` named `fbName`. A claim to another social
  // account, or one taken over from an earlier connection, starts afresh: the old identity
  // is no longer online here. Called with mutex_ held.
  Claim& ClaimAs(socketio::ConnectionId connection, const std::string& fbId,
                 const std::string& fbName);
  // Checks the claim against the store; once it holds, the connection is online and (the
  // first time) its friends are told. `mustHold`: a claim that does not hold is refused.
  SocialOutcome Confirm(const SocialCaller& caller, bool mustHold);
  // The name a friend is shown under: his own while online, else the store's.
  std::string NameOf(const std::string& fbId);
  // Hands the challenge of `roomId` to each invitee: online at once, else kept.
  void Deliver(const std::string& roomId, const std::vector<Invitee>& invitees,
               SocialOutcome& outcome);

  store::Store& store_;
  SocialPresence& presence_;
  mutable std::mutex mutex_;  // claims_ and rooms_
  std::unordered_map<socketio::ConnectionId, Claim> claims_;
  // The last confirmed claim of each social id whose connection ended, for LoggedIn.
  std::unordered_map<std::string, Claim> ended_;
  PrivateRooms rooms_;
};

}  // namespace server::game
