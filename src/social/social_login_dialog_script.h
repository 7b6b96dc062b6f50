// SocialLoginDialogScript: the game's own login dialog for the social network, which this
// machine has only as a stand-in on the game's server. It says so, lists the people this
// profile created there to log in as, lets the player create a new one (first and last
// name, checked before they travel), and after the login lets him befriend the other
// people on the network. Cancel (or the back key before the login) answers "cancelled";
// Done (or the back key after it) answers the login. It is what the stand-in SDK's
// LogInWithReadPermissions shows in the window.
// Dependencies: screens (BaseScreen, widgets, theme), social (StandInSocialService,
// NameFieldScript). Threads: main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/ui_factory.h"
#include "screens/base_screen.h"
#include "social/stand_in_social_sdk.h"

namespace social {

class NameFieldScript;

class SocialLoginDialogScript : public screens::BaseScreen {
 public:
  /// The canvas order of the dialog's own canvas: over every screen, popup and advert, as
  /// a network's login screen covers the game.
  static constexpr int kCanvasOrder = 50;
  /// Rows of people shown at once; "More" turns the page.
  static constexpr std::size_t kRows = 5;

  /// Builds the dialog (hidden) on a canvas of its own.
  static SocialLoginDialogScript& Create();

  /// Shows the dialog; `done` gets the outcome once, when it closes.
  void Show(StandInSocialService& service, std::function<void(ChosenLogin)> done);
  /// A chooser for StandInSocialSdk that shows this dialog.
  IdentityChooser Chooser();

  void OnBackButtonPressed() override;
  void OnCancel();
  void OnDone();
  void OnCreate();
  void OnRow(std::size_t row);
  void OnMore();

  /// Types a new person's names into the two fields, as the player would.
  void FillNewPerson(const std::string& firstName, const std::string& lastName);
  /// True while a request to the network is on its way.
  bool Busy() const { return busy_; }
  /// What the player reads in the status line (for tests and screenshots).
  std::string StatusText() const;
  bool OnFriendsPage() const { return friendsPage_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Row {
    engine::GameObject* root = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::ButtonParts action;
  };

  void LoadPeople();
  void ShowChoosePage();
  void ShowFriendsPage();
  void FillRows();
  void LogIn(const std::string& id);
  void SetStatus(const std::string& text, bool error = false);
  void SetBusy(bool busy);
  void Finish(ChosenLogin outcome);
  /// The people the rows list on the current page.
  const std::vector<SocialPerson>& Listed() const { return friendsPage_ ? others_ : mine_; }

  StandInSocialService* service_ = nullptr;
  std::function<void(ChosenLogin)> done_;
  std::vector<SocialPerson> people_, mine_, others_;
  std::set<std::string> friendIds_;
  StandInSocialService::LoggedIn login_;
  bool friendsPage_ = false;
  bool busy_ = false;
  std::size_t offset_ = 0;

  engine::ui::Text* heading_ = nullptr;
  engine::ui::Text* status_ = nullptr;
  engine::ui::Text* empty_ = nullptr;
  std::array<Row, kRows> rows_{};
  engine::ui::ButtonParts more_, create_, cancel_, doneButton_;
  engine::GameObject* createPanel_ = nullptr;
  NameFieldScript* firstName_ = nullptr;
  NameFieldScript* lastName_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace social
