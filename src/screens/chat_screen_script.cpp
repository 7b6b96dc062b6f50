/*
 * Connects the chat lists, the players' bubbles and the server requests. Start fills the emoticon
 * list, while the phrase list waits for the first SetVisible(true) that finds usable JSON. A click
 * on a row shows the choice in the player's own bubble, sends it and hides the panel;
 * OnChatMessage handles the opposite direction and checks what arrives before showing it. Row
 * indices point into messagesList and EmoticonsSprites, so neither may be reordered once the rows
 * exist.
 */
#include "screens/chat_screen_script.h"

#include <charconv>

#include "engine/game_object.h"
#include "engine/log.h"
#include "match/game_manager.h"
#include "match/seat_seams.h"
#include "screens/entry_requests.h"
#include "screens/menu_item_script.h"

namespace screens {

namespace {

constexpr std::string_view kTag = "chat";
// Longest decimal text an emoticon index can have; anything longer is not one of ours.
constexpr std::size_t kMaxIndexDigits = 4;
// A sender id is logged up to this many characters (it comes from the network).
constexpr std::size_t kMaxLoggedId = 64;

}  // namespace

// The whole text must be a number in range. With a count of 12, "7" gives 7, while "12" is out of
// range, "3a" stops before the end, "-1" is negative and " 7" fails because from_chars skips no
// spaces. The length check also rules out padded numbers such as "00007".
std::optional<int> EmoticonIndex(std::string_view message, int count) {
  if (message.empty() || message.size() > kMaxIndexDigits) return std::nullopt;
  int index = -1;
  const char* end = message.data() + message.size();
  const auto [last, error] = std::from_chars(message.data(), end, index);
  if (error != std::errc() || last != end || index < 0 || index >= count) return std::nullopt;
  return index;
}

void ChatScreenScript::Start() {
  if (EmoticonsListView == nullptr || !EmoticonRowTemplate) return;
  // The row count is taken from EmoticonsSprites now, so pictures added after Start get no row.
  EmoticonsListView->PopulateTheList(EmoticonRowTemplate, static_cast<int>(EmoticonsSprites.size()),
                                     [this](engine::GameObject& row, int, int index) {
                                       auto* item = row.GetComponent<EmoticonMenuItemScript>();
                                       if (item == nullptr) return;
                                       item->SetSprite(EmoticonsSprites[index]);
                                       item->SetIndex(index);
                                       rowClicks_.push_back(item->OnClickEvent.Subscribe(
                                           [this](MenuItemScript& i) { OnEmoticonClicked(i); }));
                                     });
}

// OnClosedEvent is raised only on the change from shown to hidden, so hiding a hidden panel stays
// silent. Each showing also scrolls both lists back to their start.
void ChatScreenScript::SetVisible(bool value) {
  const bool wasVisible = visible;
  visible = value;
  gameObject().SetActive(value);
  if (!value) {
    if (wasVisible && OnClosedEvent.HasSubscribers()) OnClosedEvent.Raise();
    return;
  }
  if (!phrasesBuilt) BuildPhraseList();
  if (ChatsListView != nullptr) ChatsListView->ResetPosition();
  if (EmoticonsListView != nullptr) EmoticonsListView->ResetPosition();
}

std::optional<engine::json::Json> ChatScreenScript::ChatJson() const {
  // A set callback has the final word: if it returns nothing, GameManager is not asked.
  if (links_.chatJson) return links_.chatJson();
  if (match::GameManager::HasInstance()) return match::GameManager::Instance().ChatJson();
  return std::nullopt;
}

void ChatScreenScript::BuildPhraseList() {
  const std::optional<engine::json::Json> json = ChatJson();
  if (!json || !json->is_object() || !json->contains("Messages") ||
      !(*json)["Messages"].is_array()) {
    // Tried again at the next opening: the panel shows its emoticons meanwhile.
    engine::log::Warning(kTag, "the chat phrases are missing or malformed: no phrases to offer");
    return;
  }
  // Set before the phrases are read, so that a later opening cannot append them a second time. An
  // empty array counts as built too and is not read again.
  phrasesBuilt = true;
  for (const engine::json::Json& phrase : (*json)["Messages"]) {
    if (phrase.is_string()) {
      // Indices follow the kept phrases, not the JSON array: from ["Hi", 5, "Bye"], "Bye" gets
      // index 1.
      messagesList.push_back(phrase.get<std::string>());
    } else {
      engine::log::Warning(kTag, "a chat phrase that is not text was left out");
    }
  }
  if (ChatsListView == nullptr || !ChatRowTemplate) return;
  ChatsListView->PopulateTheList(ChatRowTemplate, static_cast<int>(messagesList.size()),
                                 [this](engine::GameObject& row, int, int index) {
                                   auto* item = row.GetComponent<ChatMessageMenuScript>();
                                   if (item == nullptr) return;
                                   item->SetText(messagesList[index]);
                                   item->SetIndex(index);
                                   rowClicks_.push_back(item->OnClickEvent.Subscribe(
                                       [this](MenuItemScript& i) { OnChatClicked(i); }));
                                 });
}

void ChatScreenScript::OnChatClicked(MenuItemScript& item) {
  const int index = item.Index();
  if (index < 0 || index >= static_cast<int>(messagesList.size())) return;
  const std::string& phrase = messagesList[index];
  // The callback is tested before the call because calling an empty std::function throws. Without
  // a seat view the phrase is still sent.
  if (match::PlayerView* own = links_.ownSeatView ? links_.ownSeatView() : nullptr)
    own->ShowMessage(phrase);
  Send(phrase, false);
  SetVisible(false);
}

void ChatScreenScript::OnEmoticonClicked(MenuItemScript& item) {
  const int index = item.Index();
  if (index < 0 || index >= static_cast<int>(EmoticonsSprites.size())) return;
  if (match::PlayerView* own = links_.ownSeatView ? links_.ownSeatView() : nullptr)
    own->ShowEmoticon(EmoticonsSprites[index]);
  // The picture itself never travels, only its position in EmoticonsSprites: the fourth one is
  // sent as "3".
  Send(std::to_string(index), true);
  SetVisible(false);
}

void ChatScreenScript::Send(const std::string& message, bool isEmoticon) {
  if (links_.requests != nullptr) {
    links_.requests->SendChatMessage(message, isEmoticon);
  } else {
    DropRequest("ChatMessage");
  }
}

void ChatScreenScript::OnChatMessage(std::string_view senderId, std::string_view message,
                                     int type) {
  // An unset seatViewOf is treated like a sender with no seat, so the message is dropped before
  // its content is looked at.
  match::PlayerView* view = links_.seatViewOf ? links_.seatViewOf(senderId) : nullptr;
  if (view == nullptr) {
    engine::log::Warning(kTag, "a chat message from player {} who has no seat was dropped",
                         senderId.substr(0, kMaxLoggedId));
    return;
  }
  if (type == kChatTextType) {
    view->ShowMessage(std::string(message));
    return;
  }
  // The text comes from another device, so it must pass EmoticonIndex before it may index the
  // sprites.
  const std::optional<int> index =
      EmoticonIndex(message, static_cast<int>(EmoticonsSprites.size()));
  if (!index) {
    engine::log::Warning(kTag, "an emoticon that is not one of the {} of this game was dropped",
                         EmoticonsSprites.size());
    return;
  }
  view->ShowEmoticon(EmoticonsSprites[*index]);
}

}  // namespace screens
