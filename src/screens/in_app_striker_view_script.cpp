/*
 * Fills one list view with either the strikers on sale or the strikers owned, from copies of the
 * manager's lists. Showing the screen connects the events, takes fresh lists and opens the sale
 * tab; pressing a tab refills the list from the copies already taken. A Buy press goes through the
 * optional confirmation to the manager, whose purchase event brings new lists and the owned tab. A
 * Use press changes the rows in place and then tells the manager. Row subscriptions are renewed
 * with each refill, whereas those to the tabs and manager are made once.
 */
#include "screens/in_app_striker_view_script.h"

#include "engine/game_object.h"
#include "screens/in_app_striker_bar_script.h"
#include "screens/in_app_striker_category_script.h"
#include "screens/toggle_button_script.h"

namespace screens {

namespace {
constexpr const char* kBuyQuestion = "Do you want to buy this striker";
}

// A manager set on the screen takes precedence over the shared instance; the result may be
// nullptr, which callers check.
profile::InAppStrikerManager* InAppStrikerViewScript::Manager() const {
  return strikers != nullptr ? strikers : profile::InAppStrikerManager::Instance();
}

void InAppStrikerViewScript::Connect() {
  // Each show calls Connect, and a second round of subscriptions would run the handlers twice per
  // press. Tabs and manager must be set before the first call, as later calls do nothing.
  if (connected_) return;
  connected_ = true;
  if (StrikersButton != nullptr)
    subscriptions_ += StrikersButton->OnClickEvent.Subscribe([this](ToggleButtonScript&) { ShowAvailableList(); });
  if (OwnedButton != nullptr)
    subscriptions_ += OwnedButton->OnClickEvent.Subscribe([this](ToggleButtonScript&) { ShowOwnedList(); });
  if (profile::InAppStrikerManager* manager = Manager()) {
    subscriptions_ += manager->OnStrikerPurchasedEvent.Subscribe(
        [this](const std::string& id) { OnStrikerPurchased(id); });
  }
}

// Hiding ends after the base class's part. On showing, the lists must be taken before
// ShowAvailableList, which reads only the copies.
void InAppStrikerViewScript::SetVisible(bool value) {
  NamedPanelScript::SetVisible(value);
  if (!value) return;
  Connect();
  TakeLists();
  ShowAvailableList();
}

void InAppStrikerViewScript::TakeLists() {
  // Cleared first, so that without a manager both lists are empty rather than left from the last
  // show.
  categoriesList.clear();
  ownedStrikers.clear();
  if (profile::InAppStrikerManager* manager = Manager()) {
    categoriesList = manager->CategoriesList();
    ownedStrikers = manager->OwnedStrikers();
  }
}

void InAppStrikerViewScript::ShowAvailableList() {
  if (StrikersButton != nullptr) StrikersButton->SetSelected(true);
  if (OwnedButton != nullptr) OwnedButton->SetSelected(false);
  if (listView == nullptr) return;
  // The handlers of the old rows go before the list destroys those rows.
  rowSubscriptions_.clear();
  // With nothing on sale, the rows of the previous tab still have to be removed.
  if (categoriesList.empty()) {
    listView->ClearAll();
    return;
  }
  std::vector<int> counts;
  // Strikers of 3 and 0 in two categories give counts {3, 0}; the second still gets its heading,
  // with no rows under it.
  for (const auto& category : categoriesList) counts.push_back(static_cast<int>(category.strikers.size()));
  listView->PopulateTheListWithCategories(
      categoryTemplate, strikerBarTemplate, counts,
      [this](engine::GameObject& heading, int category) {
        if (auto* script = heading.GetComponent<InAppStrikerCategoryScript>())
          script->SetTitle(categoriesList[category].title);
      },
      [this](engine::GameObject& row, int category, int index) {
        // Runs during the fill, so `category` and `index` match categoriesList as it stands.
        auto* bar = row.GetComponent<InAppStrikerBarScript>();
        if (bar == nullptr) return;
        bar->SetType(InAppStrikerBarScript::BUY_BUTTON);
        rowSubscriptions_.push_back(
            bar->OnButtonPressedEvent.Subscribe([this](InAppStrikerBarScript& r) { OnBuyButton(r); }));
        bar->AssignValues(*categoriesList[category].strikers[index]);
      });
}

void InAppStrikerViewScript::ShowOwnedList() {
  if (OwnedButton != nullptr) OwnedButton->SetSelected(true);
  if (StrikersButton != nullptr) StrikersButton->SetSelected(false);
  if (listView == nullptr) return;
  rowSubscriptions_.clear();
  profile::InAppStrikerManager* manager = Manager();
  // Read once, so that all rows are compared with the same id.
  const std::string current = manager != nullptr ? manager->CurrentStrikerID() : std::string();
  // The direct fill removes the sale tab's headings and rows and puts the owned rows in category
  // 0, where OnUseButton looks for them.
  listView->PopulateTheList(
      strikerBarTemplate, static_cast<int>(ownedStrikers.size()),
      [this, current](engine::GameObject& row, int, int index) {
        auto* bar = row.GetComponent<InAppStrikerBarScript>();
        if (bar == nullptr) return;
        const auto& striker = ownedStrikers[index];
        bar->SetType(striker->id == current ? InAppStrikerBarScript::EQUIPPED_BUTTON
                                            : InAppStrikerBarScript::USE_BUTTON);
        rowSubscriptions_.push_back(
            bar->OnButtonPressedEvent.Subscribe([this](InAppStrikerBarScript& r) { OnUseButton(r); }));
        bar->AssignValues(*striker);
      },
      0, true);
}

void InAppStrikerViewScript::OnBuyButton(InAppStrikerBarScript& row) {
  const std::string id = row.Id();
  if (confirm) {
    // The answer may come later, so the question carries the id, not the row, which a refill could
    // have destroyed by then.
    confirm(kBuyQuestion, id, [this](const std::string& chosen) { OnBuyConfirmed(chosen); });
  } else {
    OnBuyConfirmed(id);
  }
}

// Nothing is redrawn here: the list changes when the manager raises its purchase event.
void InAppStrikerViewScript::OnBuyConfirmed(const std::string& id) {
  if (profile::InAppStrikerManager* manager = Manager()) manager->PurchaseTheStriker(id);
}

void InAppStrikerViewScript::OnUseButton(InAppStrikerBarScript& row) {
  // The rows of the owned list on screen (a striker's StrikerBar may be a row of an
  // earlier list, gone since).
  for (int i = 0; listView != nullptr && i < listView->RowCount(0); ++i) {
    if (auto* bar = listView->Row(0, i)->GetComponent<InAppStrikerBarScript>())
      bar->SetType(InAppStrikerBarScript::USE_BUTTON);
  }
  // Comes after the loop, which has just set this row to Use as well. With three rows and the
  // second pressed, the result is Use, Using, Use, without a refill or a jump in scrolling.
  row.SetType(InAppStrikerBarScript::EQUIPPED_BUTTON);
  if (profile::InAppStrikerManager* manager = Manager()) manager->SetCurrentStrikerID(row.Id());
}

// Both fills run, and the second replaces the first, so the owned tab is what remains. Which row
// reads Using depends on the manager's current id at that moment.
void InAppStrikerViewScript::OnStrikerPurchased(const std::string&) {
  TakeLists();
  ShowAvailableList();
  ShowOwnedList();
}

}  // namespace screens
