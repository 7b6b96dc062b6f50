// ServerChallengeLink: the friend screens' game-server requests (ChallengeServer) on the
// game's client of the game server, and its challenge event handed to the friend screens.
// Dependencies: friend_links.h, friend_screens.h, online (ServerManager). Threads: main
// thread only.
#pragma once

#include "engine/event.h"
#include "social/friend_links.h"

namespace online {
class ServerManager;
}

namespace social {

class FriendScreens;

class ServerChallengeLink : public ChallengeServer {
 public:
  explicit ServerChallengeLink(online::ServerManager& server) : server_(server) {}

  void CreatePrivateRoom(const std::string& opponentFBId, const std::string& opponentFBName) override;
  void CreatePrivateRoom4Players(const std::string& partner, const std::string& opponent1,
                                 const std::string& opponent2) override;
  void JoinPrivateRoom(const std::string& roomId) override;
  void DeclinePrivateRoomInvitation(const std::string& roomId) override;
  void GetOnlineFriends(const std::vector<std::string>& friendsIds) override;
  engine::Event<const std::vector<std::string>&>& OnOnlineFriendsListEvent() override;

  /// Shows every challenge the server (or the backend) hands over on `screens`.
  void ShowChallengesOn(FriendScreens& screens);

 private:
  online::ServerManager& server_;
  engine::Subscription challenges_;
};

}  // namespace social
