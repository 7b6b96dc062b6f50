// FBFriendsListScript: the friends list popup. It lists the player's social-network friends,
// those online first, each with an invite button; a tap on one hands his id and name to
// whoever opened the list, and the list closes. Opening it asks the game server who is
// online; the answer reorders the rows (a stable order: within the online and the offline
// friends the network's order stays). The rows are made at the first opening and kept.
// Friends already chosen elsewhere (the exclusions) show no invite button.
// Dependencies: friend_links.h, fb_friends_list_item_script.h, screens (BaseScreen,
// ListViewScript, widgets). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "screens/base_screen.h"
#include "social/friend_links.h"

namespace engine {
class Transform;
}

namespace screens {
class ListViewScript;
namespace UIAnimation {
class BaseScreen;
}
}  // namespace screens

namespace social {

class FBFriendsListItemScript;
class PictureService;

class FBFriendsListScript : public screens::BaseScreen {
 public:
  using OnFriendsSelectedDelegate = std::function<void(const std::string& fbId, const std::string& fbName)>;

  struct Links {
    SocialIdentity* identity = nullptr;  ///< the friends; nullptr: an empty list
    ChallengeServer* server = nullptr;   ///< who is online; nullptr: nobody is asked
    PictureService* pictures = nullptr;
  };

  /// Builds the popup (hidden) under `parent`.
  static FBFriendsListScript& Create(engine::Transform& parent, Links links);

  explicit FBFriendsListScript(Links links) : links_(links) {}

  screens::ListViewScript* listView = nullptr;
  OnFriendsSelectedDelegate OnFriendSelected;
  std::vector<FBUser> friendsList;
  std::vector<FBFriendsListItemScript*> itemsList;
  std::vector<std::string> onlineFBIds;
  std::vector<std::string> excludedIds;
  /// Shown while the player has no friends in the list.
  engine::GameObject* EmptyText = nullptr;

  void Show(OnFriendsSelectedDelegate callback, std::vector<std::string> excluded);
  void OnOnlineFriendsListEvent(const std::vector<std::string>& ids);
  void OnRowClicked(const FBFriendsListItemScript& row);
  void OnCloseButton() { SetVisible(false); }
  void OnBackButtonPressed() override { OnCloseButton(); }

 protected:
  void Awake() override;

 private:
  void MakeRows();
  void ApplyExclusions();
  bool IsExcluded(const std::string& id) const;

  Links links_;
  std::vector<engine::Subscription> rowClicks_;
  engine::Subscription online_;
  engine::Subscription close_;
};

}  // namespace social
