// What the chat panel reaches outside the screens, as one small interface and a few
// callbacks handed over when the game is assembled:
//   ChatRequests: the game-server client's "ChatMessage" request. Without one (offline,
//     or before the online client fills it) a choice is shown here and the request is
//     logged and dropped, as every request without a server is;
//   ChatLinks: the seat views (this device's player, and the seat of a player id) and the
//     chat phrases of the root.
// Dependencies: engine (json), match (PlayerView). Threads: main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_util.h"

namespace match {
class PlayerView;
}

namespace screens {

class ChatRequests {
 public:
  virtual ~ChatRequests() = default;
  /// Sends a phrase (isEmoticon false) or an emoticon's index as decimal text (true).
  virtual void SendChatMessage(const std::string& message, bool isEmoticon) = 0;
};

struct ChatLinks {
  ChatRequests* requests = nullptr;  ///< nullptr: requests are logged and dropped
  /// The panel of this device's player (PlayerInfo1), or nullptr without one.
  std::function<match::PlayerView*()> ownSeatView;
  /// The panel of the seat of `playerId`, or nullptr for a player with no seat.
  std::function<match::PlayerView*(std::string_view playerId)> seatViewOf;
  /// The chat phrases; unset: the scene's GameManager's ChatJson.
  std::function<std::optional<engine::json::Json>()> chatJson;
};

}  // namespace screens
