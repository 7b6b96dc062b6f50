/*
 * Runs the friends list popup, holding the friends, the row components made from them and the
 * click subscriptions of those rows. Show stores the caller's callback and exclusions, makes the
 * rows if there are none, and asks the server who is online. The answer arrives through the event
 * subscribed in Awake, reorders friendsList and rebuilds the rows from it. MakeRows does not look
 * at the exclusions, so ApplyExclusions has to run after it. A tap on a row closes the list and
 * then calls the callback.
 */
#include "social/fb_friends_list_script.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "screens/list_view_script.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/fb_friends_list_item_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;
namespace widgets = screens::widgets;

namespace {
constexpr engine::Vec2 kCardSize{640, 1000};
// The viewport's top sits 130 below the card's top, so its 720 end at 850 and leave 150 of the
// card's 1000 for the close button.
constexpr engine::Vec2 kViewport{580, 720};
}  // namespace

FBFriendsListScript& FBFriendsListScript::Create(engine::Transform& parent, Links links) {
  widgets::PopupParts popup = widgets::Popup("FBFriendsList", parent, kCardSize, "Friends");
  widgets::AnimatePopup(popup);
  engine::Transform& card = *popup.card;
  ui::RectTransform& viewport = ui::CreateRect("FriendsViewport", card, {0.5f, 1.0f}, {0, -130}, kViewport,
                                               {0.5f, 1.0f});
  viewport.gameObject().AddComponent<ui::RectMask>();
  auto& list = viewport.gameObject().AddComponent<screens::ListViewScript>();
  ui::Text& empty = widgets::Label("EmptyText", card, {0.5f, 0.5f}, {0, 60}, {540, 160},
                                   "None of your friends plays yet. Invite them from the social network!",
                                   theme::kBodySize);
  empty.SetColor(theme::kMuted);
  ui::ButtonParts close = widgets::Button("CloseButton", card, {0.5f, 0.0f}, {0, 76}, "Close",
                                          widgets::ButtonStyle::Quiet, {260, theme::kButtonHeight});
  // The links go in through the constructor, so links_.server is already set when Awake looks for
  // it.
  auto& script = popup.root->AddComponent<FBFriendsListScript>(links);
  script.listView = &list;
  script.EmptyText = &empty.gameObject();
  script.close_ = close.button->OnClickEvent.Subscribe([&script] { script.OnCloseButton(); });
  script.SetVisible(false);
  return script;
}

void FBFriendsListScript::Awake() {
  screens::BaseScreen::Awake();
  if (links_.server != nullptr && !online_.Active()) {
    online_ = links_.server->OnOnlineFriendsListEvent().Subscribe(
        [this](const std::vector<std::string>& ids) { OnOnlineFriendsListEvent(ids); });
  }
}

void FBFriendsListScript::Show(OnFriendsSelectedDelegate callback, std::vector<std::string> excluded) {
  OnFriendSelected = std::move(callback);
  excludedIds = std::move(excluded);
  // An empty itemsList means the friends have yet to be fetched. A player without friends keeps it
  // empty, so each opening asks the identity again.
  if (itemsList.empty()) {
    if (links_.identity != nullptr) friendsList = links_.identity->FBFriendsList();
    MakeRows();
  }
  // Rows kept from an earlier opening still carry that caller's exclusions; this also brings the
  // button back for a friend who is no longer excluded.
  ApplyExclusions();
  if (links_.server != nullptr) {
    std::vector<std::string> ids;
    ids.reserve(friendsList.size());
    for (const FBUser& user : friendsList) ids.push_back(user.fbId);
    links_.server->GetOnlineFriends(ids);
  }
  if (EmptyText != nullptr) EmptyText->SetActive(friendsList.empty());
  SetVisible(true);
  if (listView != nullptr) listView->ResetPosition();
}

void FBFriendsListScript::OnOnlineFriendsListEvent(const std::vector<std::string>& ids) {
  onlineFBIds = ids;
  for (std::size_t i = 0; i < itemsList.size() && i < friendsList.size(); ++i) {
    FBUser& user = friendsList[i];
    user.isOnline = false;
    itemsList[i]->SetIsOnline(false);
    if (std::find(ids.begin(), ids.end(), user.fbId) != ids.end()) user.isOnline = true;
  }
  // With B and D online, the order A, B, C, D becomes B, D, A, C. This must come before MakeRows,
  // which fills each row from friendsList by index.
  std::stable_partition(friendsList.begin(), friendsList.end(), [](const FBUser& u) { return u.isOnline; });
  MakeRows();
  ApplyExclusions();
}

void FBFriendsListScript::MakeRows() {
  // The old row pointers and subscriptions are dropped before the list is filled again, so neither
  // vector mixes two sets of rows. Without a listView both stay empty.
  itemsList.clear();
  rowClicks_.clear();
  if (listView == nullptr) return;
  PictureService* pictures = links_.pictures;
  listView->PopulateTheList(
      [pictures](engine::Transform& parent) -> engine::GameObject& {
        return FBFriendsListItemScript::Create(parent, pictures);
      },
      static_cast<int>(friendsList.size()), [this](engine::GameObject& object, int, int index) {
        auto* row = object.GetComponent<FBFriendsListItemScript>();
        if (row == nullptr) return;
        const FBUser& user = friendsList[static_cast<std::size_t>(index)];
        row->SetName(user.fbName);
        row->SetScore("");
        row->SetFBId(user.fbId);
        row->SetIsOnline(user.isOnline);
        itemsList.push_back(row);
        if (row->InviteButton != nullptr)
          rowClicks_.push_back(row->InviteButton->OnClickEvent.Subscribe([this, row] { OnRowClicked(*row); }));
      });
}

bool FBFriendsListScript::IsExcluded(const std::string& id) const {
  return std::find(excludedIds.begin(), excludedIds.end(), id) != excludedIds.end();
}

void FBFriendsListScript::ApplyExclusions() {
  // Rows made again after the online answer keep hiding the friends chosen elsewhere.
  for (FBFriendsListItemScript* row : itemsList) row->SetShowInviteButton(!IsExcluded(row->FBId()));
}

void FBFriendsListScript::OnRowClicked(const FBFriendsListItemScript& row) {
  if (!OnFriendSelected) return;
  // Copies: the callback may open the list again and replace both.
  OnFriendsSelectedDelegate callback = OnFriendSelected;
  const std::string id = row.FBId();
  const std::string name = row.Name();
  // Hiding comes before the callback: a callback that calls Show would otherwise have its newly
  // opened list closed again.
  SetVisible(false);
  callback(id, name);
}

}  // namespace social
