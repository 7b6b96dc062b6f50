/*
 * Runs the login as a chain of callbacks: each step asks the client library for something and
 * names the member that takes the answer, from OnInitComplete to OnFriends. An attempt that ends
 * does so through Finish, which raises the result. Three flags decide where FBLogin enters the
 * chain: isLoginCancelled, isLoggedIn and loginUnderWay_. FBLogin and FBLoginIntro check
 * links_.sdk for null; the steps after them use it unchecked, so it must stay set while an attempt
 * runs.
 */
#include "social/fb_script.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "profile/player_stats.h"
#include "social/social_sdk.h"

namespace social {

namespace {

constexpr std::string_view kTag = "social";

FBScript* instance = nullptr;

using engine::json::Json;

// "first_name" + " " + "last_name" of a Graph API user; a missing part reads as "".
std::string FullName(const Json& user) {
  // The space is added whatever is missing: "Ana" without a last name gives "Ana ", and a user
  // with neither name gives a single space.
  return engine::json::ReadString(user, "first_name", "") + " " +
         engine::json::ReadString(user, "last_name", "");
}

}  // namespace

FBScript::FBScript(Links links) : links_(std::move(links)) { instance = this; }

FBScript::~FBScript() {
  *self_ = nullptr;
  // Destroying an older FBScript must not unregister a newer one that has taken its place.
  if (instance == this) instance = nullptr;
}

FBScript& FBScript::Instance() {
  assert(instance != nullptr && "no FBScript has been created");
  return *instance;
}

bool FBScript::HasInstance() { return instance != nullptr; }

const std::vector<std::string>& FBScript::ReadPermissions() {
  static const std::vector<std::string> permissions = {"public_profile", "email", "user_friends"};
  return permissions;
}

// The callback holds only a weak handle to the cell self_ owns, so it does not keep this object
// alive. The lock fails once self_ is released, and the null test covers a cell that another
// holder still keeps.
template <typename Arg>
std::function<void(Arg)> FBScript::Step(void (FBScript::*step)(Arg)) {
  std::weak_ptr<FBScript*> weak = self_;
  return [weak, step](Arg arg) {
    std::shared_ptr<FBScript*> self = weak.lock();
    if (self && *self != nullptr) ((*self)->*step)(arg);
  };
}

// A linked profile wins. Otherwise the current one is looked up at each call, so a profile created
// after the links were set is still found; the result may be nullptr.
profile::PlayerStats* FBScript::Stats() const {
  if (links_.stats != nullptr) return links_.stats;
  return profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance() : nullptr;
}

std::string FBScript::FBAccessToken() const {
  return links_.sdk != nullptr ? links_.sdk->AccessToken() : std::string();
}

void FBScript::OnHideUnity(bool isGameShown) {
  if (!engine::Engine::HasInstance()) return;
  engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FBScript::FBLogin() {
  SocialSdk* sdk = links_.sdk;
  if (sdk == nullptr) {
    engine::log::Warning(kTag, "no social-network client on this device: the login cannot start");
    Finish(false);
    return;
  }
  // A cancelled or refused attempt asks for the permissions again; the library is
  // initialised already.
  if (isLoginCancelled) {
    AskForPermissions();
    return;
  }
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    // Whoever asked waits for an outcome: a completed login reports itself again, and an
    // attempt that ended in a Graph error (or a silent login that found nobody) asks for
    // the permissions again instead of leaving the caller waiting for ever. An attempt
    // still under way reports by itself.
    if (isLoggedIn) {
      Finish(true);
    } else if (!loginUnderWay_) {
      AskForPermissions();
    }
    return;
  }
  // Set before Init: were the library to answer inside the call, setting it afterwards would mark
  // a finished attempt as still running.
  loginUnderWay_ = true;
  sdk->Init(Step(&FBScript::OnInitComplete), Step(&FBScript::OnHideUnity));
}

void FBScript::OnInitComplete(bool success) {
  if (!success) {
    engine::log::Warning(kTag, "Failed to initialize the FB SDK");
    Finish(false);
    return;
  }
  links_.sdk->ActivateApp();
  AskForPermissions();
}

void FBScript::AskForPermissions() {
  loginUnderWay_ = true;
  links_.sdk->LogInWithReadPermissions(ReadPermissions(),
                                       Step<const SocialLoginResult&>(&FBScript::AuthCallback));
}

void FBScript::AuthCallback(const SocialLoginResult& result) {
  if (!result.loggedIn) {
    if (result.cancelled) {
      engine::log::Info(kTag, "social login cancelled by the player");
    } else {
      engine::log::Warning(kTag, "social login refused: {}",
                           result.error.empty() ? "no reason given" : result.error);
    }
    Finish(false);
    // Set for a refusal as well as a cancellation; until a login is accepted, FBLogin then skips
    // both Init and ActivateApp.
    isLoginCancelled = true;
    return;
  }
  isLoginCancelled = false;
  links_.sdk->GraphGet(std::string(kPermissionsQuery),
                       Step<const GraphResult&>(&FBScript::OnPermissions));
}

void FBScript::OnPermissions(const GraphResult& result) {
  if (result.ok) {
    engine::log::Info(kTag, "permissions granted: {}", engine::json::Dump(result.body));
  } else {
    engine::log::Info(kTag, "permissions not read: {}", result.error);
  }
  // The login goes on even when the permissions could not be read.
  RequestProfile();
}

void FBScript::RequestProfile() {
  loginUnderWay_ = true;
  links_.sdk->GraphGet(std::string(kProfileQuery), Step<const GraphResult&>(&FBScript::OnProfile));
}

void FBScript::OnProfile(const GraphResult& result) {
  if (!result.ok) {
    engine::log::Warning(kTag, "the player's profile was not read: {}", result.error);
    Finish(false);
    return;
  }
  // Without an id there is nobody to store or tell about: the answer is as good as none.
  std::optional<std::string> userId = engine::json::GetString(result.body, "id");
  if (!userId || userId->empty()) {
    engine::log::Warning(kTag, "the player's profile names no id: the login ends here");
    Finish(false);
    return;
  }
  userName = FullName(result.body);
  id = *userId;
  // Sent before the friends are read, so the server has the id even if that read then fails; ID
  // and UserName keep their new values in that case too.
  if (links_.setFBId) links_.setFBId(id, userName);
  links_.sdk->GraphGet(std::string(kFriendsQuery), Step<const GraphResult&>(&FBScript::OnFriends));
}

void FBScript::OnFriends(const GraphResult& result) {
  if (!result.ok) {
    engine::log::Warning(kTag, "the friend list was not read: {}", result.error);
    Finish(false);
    return;
  }
  const Json* data = engine::json::Find(result.body, "data");
  if (data == nullptr || !data->is_array()) {
    engine::log::Warning(kTag, "the friend list answer has no \"data\" list: the login ends here");
    Finish(false);
    return;
  }
  // Cleared only once the answer has proved to hold a list, so a failed read leaves the previous
  // friends in place.
  fbFriendsList.clear();
  std::vector<std::string> friendsIds;
  Json friends = Json::array();
  // One pass fills three lists in the same order: JSON for attach, bare ids for the server, FBUser
  // entries for FBFriendsList. Of three entries with ids "7", "" and "9", each list gets the two
  // for "7" and "9".
  for (const Json& entry : *data) {
    std::optional<std::string> friendId = engine::json::GetString(entry, "id");
    if (!friendId || friendId->empty()) {
      engine::log::Warning(kTag, "a friend without an id is left out of the friend list");
      continue;
    }
    FBUser user{*friendId, FullName(entry), false};
    friends.push_back(Json{{"id", user.fbId}, {"name", user.fbName}});
    friendsIds.push_back(user.fbId);
    fbFriendsList.push_back(std::move(user));
  }
  engine::log::Info(kTag, "social login of {} with {} friends", id, fbFriendsList.size());

  // The completion steps, in this order: the server hears of the friends before the
  // profile stores the id, and the result is raised before the backend's attach starts.
  if (links_.registerUser) links_.registerUser(Json{{"id", id}, {"name", userName}});
  if (links_.notifyFriendsAboutLogin) links_.notifyFriendsAboutLogin(friendsIds);
  if (profile::PlayerStats* stats = Stats()) {
    stats->SetFBId(id);
    stats->SetFBName(userName);
  }
  // On a first login, listeners run inside this call and still read IsLogedIn as false, though the
  // friend list, name and id are already in place.
  Finish(true);
  if (links_.attach) links_.attach(std::move(friends));
  isLoggedIn = true;
}

void FBScript::Finish(bool success) {
  // Cleared before the event, so a listener that calls FBLogin on a failure starts a new attempt
  // instead of being taken for one still running.
  loginUnderWay_ = false;
  OnFBLoginResult.Raise(success);
}

void FBScript::FBLoginIntro() {
  SocialSdk* sdk = links_.sdk;
  if (sdk == nullptr) {
    engine::log::Warning(kTag, "no social-network client on this device: no silent login");
    Finish(false);
    return;
  }
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  loginUnderWay_ = true;
  std::weak_ptr<FBScript*> weak = self_;
  // Unlike OnInitComplete, this callback does not open the permission request: a held login goes
  // straight to the profile, and a failed initialisation or no login ends in a false result.
  sdk->Init(
      [weak](bool success) {
        std::shared_ptr<FBScript*> self = weak.lock();
        if (!self || *self == nullptr) return;
        FBScript& fb = **self;
        if (!success) engine::log::Warning(kTag, "Failed to initialize the FB SDK");
        if (success && fb.links_.sdk->IsLoggedIn()) {
          fb.RequestProfile();
        } else {
          fb.Finish(false);
        }
      },
      Step(&FBScript::OnHideUnity));
}

void FBScript::FriendsInvitationDialogue() {
  if (links_.sdk == nullptr) {
    engine::log::Warning(kTag, "no social-network client on this device: no invitation dialog");
    return;
  }
  const std::string text(kInvitationText);
  links_.sdk->AppRequest(text, text, [](const std::string& result) {
    engine::log::Info(kTag, "friend invitation: {}", result);
  });
}

}  // namespace social
