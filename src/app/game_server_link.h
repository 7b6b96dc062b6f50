// The game-server client (online::ServerManager) behind the seams of the screens, the
// striker and the chat, and the screens behind the client's scene callbacks: one adapter
// that forwards each screen request to the client, and WireGameServer, which hands it
// over everywhere once the screens are built.
// Dependencies: online (ServerManager, DBScript), screens, shot, match. Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "match/match_server_events.h"
#include "screens/chat_seams.h"
#include "screens/entry_requests.h"
#include "screens/room_requests.h"
#include "screens/screen_seams.h"
#include "shot/strike_sender.h"

namespace online {
class DBScript;
class ServerManager;
}  // namespace online
namespace match {
class CarromManager;
class GameManager;
class JammerManagerScript;
}  // namespace match
namespace screens {
class ScreenManagerScript;
class GameUIScreenScript;
class ChatScreenScript;
}  // namespace screens

namespace app {

class GameServerLink final : public screens::EntryServer,
                             public screens::RoomRequests,
                             public screens::RoomService,
                             public shot::StrikeSender,
                             public match::MatchRequests,
                             public screens::ChatRequests {
 public:
  explicit GameServerLink(online::ServerManager& server) : server_(server) {}

  // EntryServer
  bool IsRejoined() const override;
  void Reconnect(const std::string& address) override;
  engine::Event<const std::string&>& OnCommandEvent() override;
  // RoomRequests
  void Send(std::string_view event, const std::string& party) override;
  // RoomService
  void LeaveTheRoom() override;
  void Reset() override;
  bool CurrentPlayerStriker(std::string& strikerId) const override;
  std::string ConnectionId() const override;
  engine::Event<const std::string&, const std::string&, const std::string&>& OnFBFriendLoggedInEvent()
      override;
  // StrikeSender
  void SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint, engine::Vec3 force,
                      const std::vector<shot::DiscPositionAndPotStatus>& positions, bool isBD) override;
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) override;
  // MatchRequests
  void SendTurnCompleteData() override;
  // ChatRequests
  void SendChatMessage(const std::string& message, bool isEmoticon) override;

 private:
  online::ServerManager& server_;
};

/// What WireGameServer connects.
struct GameServerScene {
  online::ServerManager* server = nullptr;
  online::DBScript* db = nullptr;
  match::GameManager* root = nullptr;
  match::CarromManager* carrom = nullptr;
  screens::ScreenManagerScript* manager = nullptr;
  screens::GameUIScreenScript* gameUI = nullptr;
  screens::ChatScreenScript* chat = nullptr;
  /// Draws the opponent's jammers on this device's own board.
  match::JammerManagerScript* jammers = nullptr;
  /// Run when the server says a turn timed out: the bot player's streak starts again.
  std::function<void()> resetBot;
};

/// The game-server client's chat hook: a room's chat message shown in the sender's bubble
/// by `chat` (dropped without a chat panel).
std::function<void(const std::string& sender, const std::string& message, int type)> ChatMessageHook(
    screens::ChatScreenScript* chat);

/// Hands `link` to the waiting screen, the striker and the match's turn report, the
/// backend client's game-server
/// links to `server`, and the screens to the client's scene callbacks.
void WireGameServer(const GameServerScene& scene, GameServerLink& link);

}  // namespace app
