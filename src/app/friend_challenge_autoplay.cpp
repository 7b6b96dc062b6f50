/*
 * Plays one side of a friend challenge, advancing a little with each call of Step. The stage kept
 * in State goes from LogIn through LoggingIn and Role to Answer and never back. A step that finds
 * its popup or list not up yet returns Running, and the next call looks again. Progress lines go
 * to the `out` callback; the reason of a failure stays in failure_.
 */
#include "app/friend_challenge_autoplay.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/ui/text.h"
#include "online/db_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/screen_manager_script.h"
#include "social/challenge_screen_script.h"
#include "social/fb_challenge_invitation_screen_script.h"
#include "social/fb_challenge_invitation_script.h"
#include "social/fb_friends_list_item_script.h"
#include "social/fb_friends_list_script.h"
#include "social/fb_notification_popup_script.h"
#include "social/fb_script.h"

namespace app {

namespace {

constexpr std::string_view kFriendPrefix = "friend:";

// Null when the engine, the object or the component is missing. Looked up afresh on each call, so
// no component pointer is kept from one step to the next.
template <typename T>
T* Find(const char* name) {
  if (!engine::Engine::HasInstance()) return nullptr;
  engine::GameObject* object = engine::Engine::Instance().Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

bool Shown(const screens::BaseScreen* popup) { return popup != nullptr && popup->gameObject().activeInHierarchy(); }

}  // namespace

std::string CheckFriendChallengeRole(const std::string& role) {
  if (role == "login" || role == "notice" || role == "accept" || role == "decline") return {};
  // The size test refuses a bare "friend:": the prefix has 7 characters, so a role needs at least
  // 8, as in "friend:A". An empty role is refused too.
  if (role.rfind(kFriendPrefix, 0) == 0 && role.size() > kFriendPrefix.size()) return {};
  return fmt::format("--friend-challenge needs login, notice, friend:NAME, accept or decline, not '{}'", role);
}

struct FriendChallengeDriver::State {
  enum class Stage { LogIn, LoggingIn, Role, Answer };

  FriendChallengeOptions options;
  std::function<void(const std::string&)> out;
  Stage stage = Stage::LogIn;
  // Holds the latest login result only: a success after a failure clears it.
  bool loginFailed = false;
  // The login role can stay in LoggingIn for many steps after the login, so this keeps its line
  // from being printed on each of them.
  bool loginPrinted = false;
  engine::Subscription loginResult;
  std::string lastMessage;

  screens::ScreenManagerScript* Manager() const { return Find<screens::ScreenManagerScript>("Screens"); }

  // A standard game at the first table, from the challenge screen the challenge led to.
  void ChooseTable() {
    screens::ScreenManagerScript* manager = Manager();
    auto* challenge =
        manager != nullptr ? dynamic_cast<social::ChallengeScreenScript*>(manager->ChallengeScreen) : nullptr;
    // Without a challenge screen the stage stays Role, and the next step looks for the notice or
    // the list again.
    if (challenge == nullptr) return;
    challenge->ShowTablesPanel(0);
    challenge->OnTableSelected(0);
    out(fmt::format("challenge sent to {}", challenge->fbName));
    stage = Stage::Answer;
  }

  // The message popup's text when it is up and new.
  bool NewMessage(std::string& text) {
    screens::ScreenManagerScript* manager = Manager();
    if (manager == nullptr || !Shown(manager->LevelWarningPopup) || manager->LevelWarningPopup->MessageText == nullptr)
      return false;
    text = manager->LevelWarningPopup->MessageText->text();
    // The popup stays up over many steps, so its text counts as new only when it differs from the
    // last one reported. The same text twice in a row is reported once.
    if (text == lastMessage) return false;
    lastMessage = text;
    return true;
  }
};

FriendChallengeDriver::FriendChallengeDriver(FriendChallengeOptions options,
                                             std::function<void(const std::string&)> out)
    : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  state_->out = std::move(out);
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
FriendChallengeDriver::~FriendChallengeDriver() = default;

FriendChallengeDriver::Outcome FriendChallengeDriver::Step(bool started) {
  State& s = *state_;
  using Stage = State::Stage;
  if (!social::FBScript::HasInstance()) {
    failure_ = "the game has no social login";
    return Outcome::Failed;
  }
  social::FBScript& fb = social::FBScript::Instance();
  const std::string& role = s.options.role;
  // Tested before the stage, so a started game ends the run from whichever stage it is in.
  if (started) return Outcome::Started;
  switch (s.stage) {
    case Stage::LogIn:
      // A completed login leads to the mode screen, which plays the tutorial on a first
      // start: this run is a player's who has played it.
      if (engine::Prefs::HasInstance()) engine::Prefs::Instance().SetInt("Tutorial", 1);
      // Subscribed before FBLogin, so a result reported during that call is not missed. The
      // handler writes through a reference to State and must not run once the driver is gone.
      s.loginResult = fb.OnFBLoginResult.Subscribe([&s](bool ok) { s.loginFailed = !ok; });
      fb.FBLogin();
      s.stage = Stage::LoggingIn;
      return Outcome::Running;
    case Stage::LoggingIn:
      // A failed result ends the run only when no login is under way any more; during another
      // attempt the step keeps waiting.
      if (s.loginFailed && !fb.IsLoginUnderWay()) {
        failure_ = "the social login failed";
        return Outcome::Failed;
      }
      if (!fb.IsLogedIn()) return Outcome::Running;
      if (!s.loginPrinted) {
        s.out(fmt::format("social login: {} with {} friends", fb.UserName(), fb.FBFriendsList().size()));
        s.loginPrinted = true;
      }
      // Only once the backend holds the social id do friends find this player, away or not.
      if (role == "login") {
        const auto* db = Find<online::DBScript>("DBScript");
        const bool attached = db != nullptr && db->IsFBAttached();
        return attached ? Outcome::Done : Outcome::Running;
      }
      s.stage = Stage::Role;
      // Only this role opens a screen itself; the others wait in Role for a popup to appear.
      if (role.rfind(kFriendPrefix, 0) == 0) {
        if (screens::ScreenManagerScript* manager = s.Manager()) manager->ShowFBFriendsListDirect();
      }
      return Outcome::Running;
    case Stage::Role:
      if (role == "notice") {
        auto* notice = Find<social::FBNotificationPopupScript>("FBNotificationPopup");
        if (!Shown(notice) || notice->text == nullptr) return Outcome::Running;
        s.out(fmt::format("notice: {}", notice->text->text()));
        notice->OnChallengeButton();
        s.ChooseTable();
      } else if (role.rfind(kFriendPrefix, 0) == 0) {
        // "friend:Asha Rao" gives "Asha Rao", which must equal the row's name exactly. With no
        // such row the stage stays Role and the list is searched again on the next step.
        const std::string name = role.substr(kFriendPrefix.size());
        auto* list = Find<social::FBFriendsListScript>("FBFriendsList");
        if (!Shown(list)) return Outcome::Running;
        for (const social::FBFriendsListItemScript* row : list->itemsList) {
          if (row->Name() != name) continue;
          s.out(fmt::format("friends list: {}{}", name, row->IsOnline() ? " (online)" : ""));
          list->OnRowClicked(*row);
          s.ChooseTable();
          // Takes the first of several friends with the same name, and ends the walk over
          // itemsList right after a click that may change the list.
          break;
        }
      } else {
        // Reached by whatever role is neither notice nor friend:NAME, and all but decline accept,
        // so the role must have passed CheckFriendChallengeRole.
        auto* popup = Find<social::FBChallengeInvitationScript>("FBChallengeInvitation");
        if (!Shown(popup) || popup->text == nullptr) return Outcome::Running;
        s.out(fmt::format("popup: {}", popup->text->text()));
        if (role == "decline") {
          popup->OnCancelButton();
          s.out("declined the challenge");
          return Outcome::Done;
        }
        popup->OnViewButton();
        if (popup->invitationScreen != nullptr) {
          s.out(fmt::format("invitation: {}", popup->invitationScreen->TitleText->text()));
          popup->invitationScreen->OnAcceptButton();
          s.out("accepted the challenge");
        }
        s.stage = Stage::Answer;
      }
      return Outcome::Running;
    case Stage::Answer: {
      std::string text;
      if (s.NewMessage(text)) {
        s.out(fmt::format("message: {}", text));
        // These two texts end the run as Done. Other messages are only printed, and the stage then
        // lasts until the game starts.
        if (text.find("isn't available") != std::string::npos || text.find("doesn't exist") != std::string::npos)
          return Outcome::Done;
      }
      return Outcome::Running;
    }
  }
  return Outcome::Running;
}

}  // namespace app
