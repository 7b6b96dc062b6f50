// What the friend screens reach outside themselves, as two small interfaces handed over at
// creation:
//   SocialIdentity: the social-network login: whether it completed, the player's social id
//     and name, and his friends in the order the network lists them;
//   ChallengeServer: the game-server requests of friend challenges and the online-friends
//     answer.
// Either may be left out: the screens then show what they can and drop their requests with
// a log line.
// Dependencies: engine (Event). Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"

namespace social {

/// A social-network friend of the player.
struct FBUser {
  std::string fbId;
  std::string fbName;     ///< first name, a space, last name
  bool isOnline = false;  ///< set when the friends list learns who is online
};

class SocialIdentity {
 public:
  virtual ~SocialIdentity() = default;
  /// The whole login, friend list included, has completed.
  virtual bool IsLogedIn() const = 0;
  /// The player's social id ("" when not logged in) and name.
  virtual std::string ID() const = 0;
  virtual std::string UserName() const = 0;
  /// The player's friends, in the network's order.
  virtual std::vector<FBUser> FBFriendsList() const = 0;
};

class ChallengeServer {
 public:
  virtual ~ChallengeServer() = default;
  /// A private two-player room with this friend invited.
  virtual void CreatePrivateRoom(const std::string& opponentFBId, const std::string& opponentFBName) = 0;
  /// A private four-player room with a partner and two opponents invited (social ids).
  virtual void CreatePrivateRoom4Players(const std::string& partner, const std::string& opponent1,
                                         const std::string& opponent2) = 0;
  virtual void JoinPrivateRoom(const std::string& roomId) = 0;
  virtual void DeclinePrivateRoomInvitation(const std::string& roomId) = 0;
  /// Asks which of these friends are online; OnOnlineFriendsListEvent answers.
  virtual void GetOnlineFriends(const std::vector<std::string>& friendsIds) = 0;
  virtual engine::Event<const std::vector<std::string>&>& OnOnlineFriendsListEvent() = 0;
};

}  // namespace social
