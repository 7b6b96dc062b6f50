// InAppStrikerViewScript: the striker shop screen ("IN_APP_STRIKER_SCRREEN"). Two tabs:
// the strikers for sale under their category headings, each row with a Buy button that
// asks for confirmation and then buys; and the strikers owned, each row with Use, or Using
// for the one in use. After a purchase the owned tab is shown with the new striker Using.
// The rows and headings are made by the templates the builder gives; the list is the
// ListViewScript on the same object's viewport.
// Dependencies: engine (Component, Event), profile (InAppStrikerManager), screens
// (NamedPanelScript, ListViewScript, rows, tabs). Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "profile/in_app_striker_manager.h"
#include "screens/list_view_script.h"
#include "screens/named_panel_script.h"

namespace screens {

class InAppStrikerBarScript;
class ToggleButtonScript;

class InAppStrikerViewScript : public NamedPanelScript {
 public:
  /// Asks "question" about the striker `id`; `yes` runs with the id when confirmed.
  using Confirm = std::function<void(const std::string& question, const std::string& id,
                                     std::function<void(const std::string& id)> yes)>;

  // Scene references, set by the builder before the first show.
  ListViewScript::RowTemplate strikerBarTemplate;
  ListViewScript::RowTemplate categoryTemplate;
  ToggleButtonScript* StrikersButton = nullptr;
  ToggleButtonScript* OwnedButton = nullptr;
  ListViewScript* listView = nullptr;
  /// nullptr: the scene's InAppStrikerManager.
  profile::InAppStrikerManager* strikers = nullptr;
  Confirm confirm;

  /// Subscribes to the tabs and to the manager's purchases (once both are set).
  void Connect();
  void SetVisible(bool value) override;

  void ShowAvailableList();
  void ShowOwnedList();
  /// The buy confirmation's yes.
  void OnBuyConfirmed(const std::string& id);

  /// The manager's lists as last taken.
  const std::vector<profile::InAppStrikerManager::InAppStrikerCategory>& CategoriesList() const {
    return categoriesList;
  }
  const std::vector<profile::InAppStrikerManager::StrikerPtr>& OwnedStrikers() const {
    return ownedStrikers;
  }

 private:
  profile::InAppStrikerManager* Manager() const;
  void TakeLists();
  void OnBuyButton(InAppStrikerBarScript& row);
  void OnUseButton(InAppStrikerBarScript& row);
  void OnStrikerPurchased(const std::string& id);

  std::vector<profile::InAppStrikerManager::InAppStrikerCategory> categoriesList;
  std::vector<profile::InAppStrikerManager::StrikerPtr> ownedStrikers;
  engine::SubscriptionBag subscriptions_;
  std::vector<engine::Subscription> rowSubscriptions_;
  bool connected_ = false;
};

}  // namespace screens
