// One device's chat for tests: the chat panel under a canvas's top-right corner and two
// seat panels, this player's and one opponent's, each with its speech bubble. Requests go
// to a recorder unless the test hands in the game-server client's.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/json_util.h"
#include "engine/ui/rect_transform.h"
#include "screens/chat_message_box_script.h"
#include "screens/chat_screen_builder.h"
#include "screens/chat_screen_script.h"
#include "screens/list_view_script.h"
#include "screens/player_info_view_builder.h"
#include "screens/player_info_view_script.h"
#include "screens/player_info_view_test_support.h"

namespace screens::testing {

/// Where a row lies on the screen.
inline engine::ui::Rect ScreenRectOf(const engine::GameObject* row) {
  const auto* rect = row != nullptr ? row->GetComponent<engine::ui::RectTransform>() : nullptr;
  return rect != nullptr ? rect->ComputeScreenRect() : engine::ui::Rect{};
}
/// The centre of a list's row on the screen, where a finger taps it.
inline engine::Vec2 CentreOfRow(const ListViewScript& list, int index) {
  const engine::ui::Rect r = ScreenRectOf(list.Row(0, index));
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

inline constexpr const char* kPhrases =
    R"({"Messages": ["Good shot!", "Nice one", "Well played", "Thanks!", "Oops!", "Your turn",
                    "Hurry up!", "Good game"]})";

struct ChatRecorder : ChatRequests {
  void SendChatMessage(const std::string& message, bool isEmoticon) override {
    sent.emplace_back(message, isEmoticon);
  }
  std::vector<std::pair<std::string, bool>> sent;
};

struct ChatDevice {
  /// `ownId` and `otherId` are the player ids whose messages the two seats show;
  /// `server`, when given, takes the requests instead of the recorder.
  ChatDevice(engine::Transform& canvas, const std::string& name, float panelsY,
             ChatRequests* server = nullptr, std::string ownId = "me",
             std::string otherId = "opponent")
      : ownId_(std::move(ownId)), otherId_(std::move(otherId)) {
    parts = BuildChatScreen(canvas, {24, 60});
    screen = parts.screen;
    screen->SetVisible(false);
    own =
        &BuildPlayerPanel(name + "Own", canvas, {180, panelsY}, PanelSize::Compact, nullptr, &host);
    other = &BuildPlayerPanel(name + "Other", canvas, {540, panelsY}, PanelSize::Compact, nullptr,
                              &host);
    ChatLinks links;
    links.requests = server != nullptr ? server : &requests;
    links.ownSeatView = [this] { return own; };
    links.seatViewOf = [this](std::string_view id) -> match::PlayerView* {
      if (id == ownId_) return own;
      if (id == otherId_) return other;
      return nullptr;
    };
    links.chatJson = [this] {
      ++chatReads;
      return engine::json::Parse(phrases);
    };
    screen->SetLinks(std::move(links));
  }
  ChatMessageBoxScript& OwnBubble() const { return *own->ChatMessageBox; }
  ChatMessageBoxScript& OtherBubble() const { return *other->ChatMessageBox; }

  ChatScreenParts parts;
  ChatScreenScript* screen = nullptr;
  PlayerInfoViewScript* own = nullptr;
  PlayerInfoViewScript* other = nullptr;
  CountingHost host;
  ChatRecorder requests;
  std::string phrases = kPhrases;
  int chatReads = 0;

 private:
  std::string ownId_, otherId_;
};

}  // namespace screens::testing
