// ChatScreenScript: the game screen's chat panel, the only way to talk during an online
// match: a list of fixed phrases and a grid of emoticons. A choice shows at once in the
// speech bubble of this device's player and goes to the game server ("ChatMessage": the
// phrase as text, or the emoticon's index as decimal text); then the panel closes. A
// message from another player (the server's "OnChatMessage") shows in the bubble of the
// sender's seat; an emoticon index that is not one of ours, or a sender with no seat, is
// dropped with a log line.
// The phrases come from the root's chat JSON ("Messages", an array of strings) the first
// time the panel opens, and are kept. The emoticon list fills when the panel starts.
// Dependencies: engine (Component, Event, log, json), screens (ListViewScript, menu rows,
// chat_seams.h), match (PlayerView, GameManager). Threads: main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/sprite.h"
#include "screens/chat_seams.h"
#include "screens/list_view_script.h"

namespace screens {

class MenuItemScript;

/// The "type" of a chat message on the wire.
inline constexpr int kChatTextType = 0;
inline constexpr int kChatEmoticonType = 1;

class ChatScreenScript : public engine::Component {
 public:
  explicit ChatScreenScript(ChatLinks links = {}) : links_(std::move(links)) {}

  /// The emoticons, in wire order (the same on every device).
  std::vector<engine::ui::SpritePtr> EmoticonsSprites;
  ListViewScript* EmoticonsListView = nullptr;
  ListViewScript* ChatsListView = nullptr;
  /// The row templates: each must carry an EmoticonMenuItemScript or a ChatMessageMenuScript.
  ListViewScript::RowTemplate EmoticonRowTemplate;
  ListViewScript::RowTemplate ChatRowTemplate;

  /// Raised whenever the shown panel hides (a choice, a tap beside it, the back key).
  engine::Event<> OnClosedEvent;

  void SetLinks(ChatLinks links) { links_ = std::move(links); }

  bool Visible() const { return visible; }
  /// Shows or hides the panel; the first showing builds the phrase list.
  void SetVisible(bool value);

  // Row callbacks.
  void OnChatClicked(MenuItemScript& item);
  void OnEmoticonClicked(MenuItemScript& item);

  /// A chat message from the game server: `type` 0 a phrase, any other an emoticon whose
  /// index is the decimal text of `message`. Shown in the bubble of `senderId`'s seat.
  void OnChatMessage(std::string_view senderId, std::string_view message, int type);

  /// The phrases; empty until the panel was first shown.
  const std::vector<std::string>& MessagesList() const { return messagesList; }

 protected:
  void Start() override;

 private:
  void BuildPhraseList();
  std::optional<engine::json::Json> ChatJson() const;
  void Send(const std::string& message, bool isEmoticon);

  ChatLinks links_;
  std::vector<std::string> messagesList;
  bool phrasesBuilt = false;
  bool visible = false;
  std::vector<engine::Subscription> rowClicks_;
};

/// The emoticon index of a message's decimal text, when it is one of `count`.
std::optional<int> EmoticonIndex(std::string_view message, int count);

}  // namespace screens
