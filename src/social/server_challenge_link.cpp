/*
 * Passes the friend screens' room and friend requests straight on to the ServerManager, keeping no
 * state of its own about them. Traffic the other way uses events: the online friends list is the
 * server's own event, returned by reference, and challenges reach the screens through the
 * subscription made in ShowChallengesOn.
 */
#include "social/server_challenge_link.h"

#include "online/server_manager.h"
#include "social/friend_screens.h"

namespace social {

void ServerChallengeLink::CreatePrivateRoom(const std::string& opponentFBId, const std::string& opponentFBName) {
  server_.CreatePrivateRoom(opponentFBId, opponentFBName);
}

void ServerChallengeLink::CreatePrivateRoom4Players(const std::string& partner, const std::string& opponent1,
                                                    const std::string& opponent2) {
  server_.CreatePrivateRoom4Players(partner, opponent1, opponent2);
}

void ServerChallengeLink::JoinPrivateRoom(const std::string& roomId) { server_.JoinPrivateRoom(roomId); }

void ServerChallengeLink::DeclinePrivateRoomInvitation(const std::string& roomId) {
  server_.OnPrivateRoomInvitationDeclined(roomId);
}

void ServerChallengeLink::GetOnlineFriends(const std::vector<std::string>& friendsIds) {
  server_.GetOnlineFriends(friendsIds);
}

engine::Event<const std::vector<std::string>&>& ServerChallengeLink::OnOnlineFriendsListEvent() {
  return server_.OnOnlineFriendsListEvent;
}

// The handler holds `screens` by reference, so the screens must outlive the subscription kept in
// challenges_.
void ServerChallengeLink::ShowChallengesOn(FriendScreens& screens) {
  challenges_ = server_.OnFBChallengeInvitationEvent.Subscribe(
      [&screens](const engine::json::Json& data) { screens.ShowChallengeInvitation(data); });
}

}  // namespace social
