#include "social/social_login_dialog_script.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/name_field_script.h"

namespace social {

namespace theme = screens::theme;
namespace widgets = screens::widgets;

namespace {

constexpr float kCardWidth = 660;
constexpr float kCardHeight = 1150;
constexpr float kRowHeight = 84;
constexpr float kRowsTop = -330;  // from the card's top edge, the first row's centre

constexpr const char* kStandInNote =
    "A stand-in for the social network: its people live on this game's own server, and "
    "nothing leaves this machine.";

}  // namespace

// Builds the whole dialog once and leaves it hidden; later logins reuse it through Show. The click
// handlers capture the dialog by reference, and their subscriptions are kept in the dialog itself.
SocialLoginDialogScript& SocialLoginDialogScript::Create() {
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas("SocialLoginCanvas", kCanvasOrder);
  widgets::PopupParts popup = widgets::Popup("SocialLoginDialog", canvas.transform(),
                                             {kCardWidth, kCardHeight}, "Social login");
  widgets::AnimatePopup(popup);
  auto& dialog = popup.root->AddComponent<SocialLoginDialogScript>();
  engine::Transform& card = *popup.card;

  widgets::Label("StandInNote", card, {0.5f, 1.0f}, {0, -165}, {kCardWidth - 70, 110}, kStandInNote,
                 theme::kSmallSize)
      .SetColor(theme::kMuted);
  dialog.heading_ =
      &widgets::Label("Heading", card, {0.5f, 1.0f}, {0, -262}, {kCardWidth - 70, 50}, "",
                      theme::kBodySize + 2, true, engine::ui::TextAnchor::MiddleLeft);
  dialog.empty_ =
      &widgets::Label("NoneYet", card, {0.5f, 1.0f}, {0, kRowsTop}, {kCardWidth - 70, 60}, "",
                      theme::kBodySize, false, engine::ui::TextAnchor::MiddleLeft);
  dialog.empty_->SetColor(theme::kMuted);

  for (std::size_t i = 0; i < kRows; ++i) {
    Row& row = dialog.rows_[i];
    // Centres are 92 apart, the row height plus a gap of 8: row 0 sits at -330, row 1 at -422.
    const float y = kRowsTop - static_cast<float>(i) * (kRowHeight + 8);
    engine::ui::Image& back = engine::ui::CreateImage(
        "Row" + std::to_string(i), card, {0.5f, 1.0f}, {0, y}, {kCardWidth - 60, kRowHeight},
        theme::kPanel, engine::ui::shapes::RoundedRect(16));
    back.SetRaycastTarget(false);
    row.root = &back.gameObject();
    row.name = &widgets::Label("Name", back.gameObject().transform(), {0.0f, 0.5f}, {200, 0},
                               {360, kRowHeight}, "", theme::kBodySize, false,
                               engine::ui::TextAnchor::MiddleLeft);
    row.action = widgets::Button("Action", back.gameObject().transform(), {1.0f, 0.5f}, {-105, 0},
                                 "Log in", widgets::ButtonStyle::Primary, {190, 64});
    // The handler keeps the row's number, not a person, because paging changes who the row shows;
    // OnRow looks the person up at the click.
    dialog.subscriptions_.push_back(
        row.action.button->OnClickEvent.Subscribe([&dialog, i] { dialog.OnRow(i); }));
  }
  // The place the next row would have, moved up by 8.
  const float moreY = kRowsTop - static_cast<float>(kRows) * (kRowHeight + 8) + 8;
  dialog.more_ = widgets::Button("More", card, {1.0f, 1.0f}, {-110, moreY}, "More",
                                 widgets::ButtonStyle::Quiet, {180, 56});
  dialog.subscriptions_.push_back(
      dialog.more_.button->OnClickEvent.Subscribe([&dialog] { dialog.OnMore(); }));

  // A new person: first and last name, then create.
  engine::ui::RectTransform& create =
      engine::ui::CreateRect("CreatePanel", card, {0.5f, 0.0f}, {0, 330}, {kCardWidth - 60, 230});
  dialog.createPanel_ = &create.gameObject();
  widgets::Label("NewPerson", create.gameObject().transform(), {0.5f, 1.0f}, {0, -22},
                 {kCardWidth - 70, 44}, "New person", theme::kBodySize + 2, true,
                 engine::ui::TextAnchor::MiddleLeft);
  dialog.firstName_ = &NameFieldScript::Create("FirstName", create.gameObject().transform(),
                                               {0.5f, 1.0f}, {-148, -90}, {290, 72}, "First name");
  dialog.lastName_ = &NameFieldScript::Create("LastName", create.gameObject().transform(),
                                              {0.5f, 1.0f}, {148, -90}, {290, 72}, "Last name");
  // Plain pointers are captured, so that a tap on one field takes the focus from the other and
  // typed text goes to a single field.
  NameFieldScript* first = dialog.firstName_;
  NameFieldScript* last = dialog.lastName_;
  dialog.subscriptions_.push_back(
      first->OnFocusedEvent.Subscribe([last] { last->SetFocused(false); }));
  dialog.subscriptions_.push_back(
      last->OnFocusedEvent.Subscribe([first] { first->SetFocused(false); }));
  dialog.create_ =
      widgets::Button("Create", create.gameObject().transform(), {0.5f, 1.0f}, {0, -188},
                      "Create and log in", widgets::ButtonStyle::Secondary, {420, 76});
  dialog.subscriptions_.push_back(
      dialog.create_.button->OnClickEvent.Subscribe([&dialog] { dialog.OnCreate(); }));

  dialog.status_ = &widgets::Label("Status", card, {0.5f, 0.0f}, {0, 178}, {kCardWidth - 70, 70},
                                   "", theme::kSmallSize + 2);
  dialog.cancel_ = widgets::Button("Cancel", card, {0.5f, 0.0f}, {0, 90}, "Cancel",
                                   widgets::ButtonStyle::Quiet, {300, 84});
  dialog.subscriptions_.push_back(
      dialog.cancel_.button->OnClickEvent.Subscribe([&dialog] { dialog.OnCancel(); }));
  // Done takes the same spot as Cancel; the page functions activate one and hide the other.
  dialog.doneButton_ = widgets::Button("Done", card, {0.5f, 0.0f}, {0, 90}, "Done",
                                       widgets::ButtonStyle::Primary, {300, 84});
  dialog.subscriptions_.push_back(
      dialog.doneButton_.button->OnClickEvent.Subscribe([&dialog] { dialog.OnDone(); }));
  dialog.SetVisible(false);
  return dialog;
}

// The returned function may outlive the dialog. It holds its own share of the alive flag and tests
// that before using `this`; once the dialog is destroyed, it answers with an error instead.
IdentityChooser SocialLoginDialogScript::Chooser() {
  std::shared_ptr<bool> alive = alive_;
  return [this, alive](StandInSocialService& service, std::function<void(ChosenLogin)> done) {
    if (!*alive) {
      done({false, "the login dialog is gone", {}});
      return;
    }
    Show(service, std::move(done));
  };
}

// Starts a login from a clean state, so that no people, friends, names or login of the previous
// one show through. The service is kept by address and must outlive the requests made on it.
void SocialLoginDialogScript::Show(StandInSocialService& service,
                                   std::function<void(ChosenLogin)> done) {
  // This must come before done_ is overwritten, or the first caller would get no answer.
  if (done_) Finish({true, "", {}});  // a second login replaces the first, which is cancelled
  service_ = &service;
  done_ = std::move(done);
  people_.clear();
  mine_.clear();
  others_.clear();
  friendIds_.clear();
  login_ = {};
  firstName_->SetValue("");
  lastName_->SetValue("");
  firstName_->SetFocused(false);
  lastName_->SetFocused(false);
  SetVisible(true);
  // The page is set before loading, because the reply in LoadPeople picks its branch by
  // friendsPage_.
  ShowChoosePage();
  LoadPeople();
}

// The flag is shared with the callbacks still waiting for a reply, which then return without
// touching the destroyed dialog.
void SocialLoginDialogScript::OnDestroy() {
  *alive_ = false;
}

// Serves both pages. The choose page needs one request; the friends page needs a second one, for
// the ids of the friends already made, before its rows are filled.
void SocialLoginDialogScript::LoadPeople() {
  if (service_ == nullptr) return;
  SetBusy(true);
  SetStatus("Looking for people on the social network...");
  std::shared_ptr<bool> alive = alive_;
  service_->ListPeople([this,
                        alive](StandInSocialService::Outcome<std::vector<SocialPerson>> listed) {
    // The order matters: done_ is a member and may be read only while the dialog is alive. An
    // empty done_ means Finish has closed the dialog since the request.
    if (!*alive || !done_) return;
    SetBusy(false);
    if (!listed.ok()) {
      SetStatus("The social network cannot be reached: " + listed.error, true);
      return;
    }
    people_ = std::move(listed.value);
    mine_.clear();
    for (const SocialPerson& person : people_) {
      // Just the people whose key the service holds are offered for login; the full list in
      // people_ serves the friends page.
      if (service_->HoldsKeyOf(person.id)) mine_.push_back(person);
    }
    if (!friendsPage_) {
      SetStatus(mine_.empty() ? "Create a person to log in as."
                              : "Log in as one of your people, or create one.");
      FillRows();
      return;
    }
    others_.clear();
    for (const SocialPerson& person : people_) {
      // The person logged in is left out, as nobody befriends themselves.
      if (person.id != login_.person.id) others_.push_back(person);
    }
    service_->FriendIds(login_.accessToken,
                        [this, alive](StandInSocialService::Outcome<std::vector<std::string>> ids) {
                          if (!*alive || !done_) return;
                          // If this request fails, friendIds_ stays as it was and the people are
                          // still listed.
                          if (ids.ok())
                            friendIds_ = std::set<std::string>(ids.value.begin(), ids.value.end());
                          SetStatus(others_.empty()
                                        ? "Nobody else is on the network yet."
                                        : "Befriend the players you want to challenge.");
                          FillRows();
                        });
  });
}

void SocialLoginDialogScript::ShowChoosePage() {
  friendsPage_ = false;
  offset_ = 0;
  heading_->SetText("Your people");
  createPanel_->SetActive(true);
  cancel_.button->gameObject().SetActive(true);
  doneButton_.button->gameObject().SetActive(false);
  FillRows();
}

// Needs login_ filled, for the heading here and for the token and own id in LoadPeople. The first
// FillRows clears the choose page's rows, since others_ is still empty; LoadPeople then brings the
// new ones.
void SocialLoginDialogScript::ShowFriendsPage() {
  friendsPage_ = true;
  offset_ = 0;
  heading_->SetText("Logged in as " + login_.person.Name() + ". Befriend:");
  createPanel_->SetActive(false);
  firstName_->SetFocused(false);
  lastName_->SetFocused(false);
  cancel_.button->gameObject().SetActive(false);
  doneButton_.button->gameObject().SetActive(true);
  FillRows();
  LoadPeople();
}

// Redraws the rows from the current page's list, starting at offset_. Call it after a change to
// the list, page, offset, friends or busy_, since the rows keep no state of their own. An offset
// past the end goes back to 0, and an empty list hides the rows and shows the empty_ label.
void SocialLoginDialogScript::FillRows() {
  const std::vector<SocialPerson>& listed = Listed();
  if (offset_ >= listed.size()) offset_ = 0;
  for (std::size_t i = 0; i < kRows; ++i) {
    Row& row = rows_[i];
    const std::size_t index = offset_ + i;
    row.root->SetActive(index < listed.size());
    if (index >= listed.size()) continue;
    const SocialPerson& person = listed[index];
    row.name->SetText(person.Name());
    if (!friendsPage_) {
      row.action.label->SetText("Log in");
      row.action.button->SetInteractable(!busy_);
    } else {
      const bool isFriend = friendIds_.count(person.id) > 0;
      row.action.label->SetText(isFriend ? "Friends" : "Add friend");
      // Someone who is already a friend cannot be asked again; the button then serves as a label.
      row.action.button->SetInteractable(!busy_ && !isFriend);
    }
  }
  more_.button->gameObject().SetActive(listed.size() > kRows);
  empty_->gameObject().SetActive(listed.empty());
  empty_->SetText(friendsPage_ ? "" : "None yet: create one below.");
}

void SocialLoginDialogScript::OnRow(std::size_t row) {
  const std::vector<SocialPerson>& listed = Listed();
  const std::size_t index = offset_ + row;
  // The index is tested again here, as the list may be shorter than the number of rows.
  if (busy_ || index >= listed.size() || service_ == nullptr) return;
  // A copy, because the reply needs the id and name later, when the lists may have been rebuilt.
  const SocialPerson person = listed[index];
  if (!friendsPage_) {
    LogIn(person.id);
    return;
  }
  SetBusy(true);
  SetStatus("Befriending " + person.Name() + "...");
  std::shared_ptr<bool> alive = alive_;
  service_->Befriend(login_.accessToken, person.id,
                     [this, alive, person](StandInSocialService::Outcome<bool> made) {
                       if (!*alive || !done_) return;
                       SetBusy(false);
                       if (made.ok()) {
                         friendIds_.insert(person.id);
                         SetStatus("You and " + person.Name() + " are friends.");
                       } else {
                         SetStatus("Could not befriend " + person.Name() + ": " + made.error, true);
                       }
                       // SetBusy(false) drew the rows before the new friend was added to
                       // friendIds_, so they are drawn again to show "Friends".
                       FillRows();
                     });
}

// Does not test service_ itself: OnRow and OnCreate have done so before they lead here. A failure
// leaves the choose page up, ready for another try.
void SocialLoginDialogScript::LogIn(const std::string& id) {
  SetBusy(true);
  SetStatus("Logging in...");
  std::shared_ptr<bool> alive = alive_;
  service_->LogIn(id,
                  [this, alive](StandInSocialService::Outcome<StandInSocialService::LoggedIn> in) {
                    if (!*alive || !done_) return;
                    SetBusy(false);
                    if (!in.ok()) {
                      SetStatus("Could not log in: " + in.error, true);
                      return;
                    }
                    // Stored before the page turns, because ShowFriendsPage reads the name and
                    // token from login_.
                    login_ = std::move(in.value);
                    ShowFriendsPage();
                  });
}

void SocialLoginDialogScript::OnCreate() {
  // Enter comes here from Update without passing the button, so its disabled state is not enough
  // to stop a second request.
  if (busy_ || service_ == nullptr || friendsPage_) return;
  std::string problem;
  std::optional<std::string> first =
      StandInSocialService::CleanNamePart(firstName_->Value(), "first name", problem);
  // The last name is checked only once the first has passed, so `problem` tells of the first name
  // when both are bad.
  std::optional<std::string> last =
      first ? StandInSocialService::CleanNamePart(lastName_->Value(), "last name", problem)
            : std::nullopt;
  if (!first || !last) {
    SetStatus(problem, true);
    return;
  }
  SetBusy(true);
  SetStatus("Creating " + *first + " " + *last + "...");
  std::shared_ptr<bool> alive = alive_;
  service_->CreatePerson(*first, *last,
                         [this, alive](StandInSocialService::Outcome<SocialPerson> made) {
                           if (!*alive || !done_) return;
                           SetBusy(false);
                           if (!made.ok()) {
                             SetStatus("Could not create the person: " + made.error, true);
                             return;
                           }
                           // Creating goes straight on to logging in, which sets busy again and
                           // carries on to the friends page.
                           LogIn(made.value.id);
                         });
}

void SocialLoginDialogScript::FillNewPerson(const std::string& firstName,
                                            const std::string& lastName) {
  firstName_->SetValue(firstName);
  lastName_->SetValue(lastName);
}

void SocialLoginDialogScript::Update() {
  if (!Visible() || friendsPage_) return;
  const engine::Input& input = gameObject().engine().input();
  // Tab moves between the name fields; Enter in either creates the person.
  if (input.tabPressed()) {
    // Tab goes to the last name if the first has the focus; from the last name, or with neither
    // focused, it goes to the first.
    const bool toLast = firstName_->Focused();
    firstName_->SetFocused(!toLast);
    lastName_->SetFocused(toLast);
  }
  if (input.enterPressed() && (firstName_->Focused() || lastName_->Focused())) OnCreate();
}

// Pages forward and wraps round: with kRows + 1 people, one press shows the last person alone and
// the next returns to the start.
void SocialLoginDialogScript::OnMore() {
  offset_ += kRows;
  if (offset_ >= Listed().size()) offset_ = 0;
  FillRows();
}

void SocialLoginDialogScript::OnCancel() {
  ChosenLogin cancelled;
  cancelled.cancelled = true;
  Finish(std::move(cancelled));
}

void SocialLoginDialogScript::OnDone() {
  // The friends page is reached only after a login, so past this test login_ holds one.
  if (!friendsPage_) return;
  ChosenLogin chosen;
  chosen.login = login_;
  Finish(std::move(chosen));
}

// On the friends page the login has already been made, so Back keeps it as Done does; on the
// choose page it cancels.
void SocialLoginDialogScript::OnBackButtonPressed() {
  if (friendsPage_) {
    OnDone();
  } else {
    OnCancel();
  }
}

// The single way out, for Done, Cancel and a login replaced by a newer one.
void SocialLoginDialogScript::Finish(ChosenLogin outcome) {
  SetVisible(false);
  firstName_->SetFocused(false);
  lastName_->SetFocused(false);
  busy_ = false;
  // done_ is emptied before the call because the callback may open the dialog again, and clearing
  // it afterwards would wipe the new caller's callback. It also makes late replies stop at their
  // check.
  std::function<void(ChosenLogin)> done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(outcome));
}

void SocialLoginDialogScript::SetStatus(const std::string& text, bool error) {
  status_->SetText(text);
  status_->SetColor(error ? theme::kDanger : theme::kCream);
}

std::string SocialLoginDialogScript::StatusText() const {
  return status_->text();
}

// The row buttons read busy_ in FillRows, so they are redrawn along with the create button.
// Cancel, Done and More are left alone and can still be pressed during a request.
void SocialLoginDialogScript::SetBusy(bool busy) {
  busy_ = busy;
  create_.button->SetInteractable(!busy);
  FillRows();
}

}  // namespace social
