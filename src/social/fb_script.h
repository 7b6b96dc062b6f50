// FBScript: the player's social-network login. It drives the network's client library
// (SocialSdk): initialisation, the request for the read permissions, then three Graph API
// reads, in order: "/me/permissions" (only logged), the player's own profile and his
// friend list. The profile's name and id go to the game server ("setFBId"); once the
// friends are in, the completion steps run in a fixed order:
//   1. the backend's RegisterUser (which does nothing),
//   2. the game server hears "NotifyFBFriendsAboutLogin" with the friends' ids,
//   3. the profile stores the social id and name,
//   4. OnFBLoginResult(true),
//   5. the backend attaches the account ("attachFB"; its answer sends "OnFBLogin"),
//   6. IsLogedIn becomes true.
// A refused or cancelled login raises OnFBLoginResult(false) and marks the attempt as
// cancelled, so the next one goes straight to the permission request without initialising
// again. An initialisation failure or a Graph error also raises OnFBLoginResult(false).
// The network's screens, while they cover the game, hold its time scale at 0.
// The access token is never logged.
// One FBScript exists in the scene (FBScript::Instance, the root's FB).
// Dependencies: engine (Component, Event, Log, Time, json), social (SocialSdk), profile
// (PlayerStats), screens (the SocialLogin seam). Threads: main thread only; the client
// library calls back on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/json_util.h"
#include "screens/entry_requests.h"
#include "social/friend_links.h"

namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace engine
namespace profile {
class PlayerStats;
}

namespace social {

class SocialSdk;
struct SocialLoginResult;
struct GraphResult;

class FBScript : public engine::Component, public screens::SocialLogin, public SocialIdentity {
 public:
  /// One of the player's friends on the social network ("id", first and last name).
  using FBUser = social::FBUser;

  /// Where the login's news goes; each may be left empty (that step is then skipped).
  struct Links {
    SocialSdk* sdk = nullptr;               ///< nullptr: no social network on this device
    profile::PlayerStats* stats = nullptr;  ///< nullptr: the current profile, if any
    /// The game server's "setFBId" with the player's id and name.
    std::function<void(const std::string& id, const std::string& name)> setFBId;
    /// The game server's "NotifyFBFriendsAboutLogin" with the friends' ids.
    std::function<void(const std::vector<std::string>& friendsIds)> notifyFriendsAboutLogin;
    /// The backend's RegisterUser with {"id", "name"}.
    std::function<void(const engine::json::Json& player)> registerUser;
    /// The backend's social attach (DBScript::FB) with the friend list as a JSON array of
    /// {"id", "name"} objects.
    std::function<void(engine::json::Json friends)> attach;
  };

  static constexpr std::string_view kPermissionsQuery = "/me/permissions";
  static constexpr std::string_view kProfileQuery = "/me?fields=first_name,last_name,id";
  static constexpr std::string_view kFriendsQuery = "/me/friends?fields=first_name,last_name,id";
  /// The friend invitation dialog's message and title.
  static constexpr std::string_view kInvitationText = "Lets Play Pocketeer!";
  static const std::vector<std::string>& ReadPermissions();  ///< public_profile, email, user_friends

  FBScript() : FBScript(Links{}) {}
  explicit FBScript(Links links);
  ~FBScript() override;

  /// The scene's FBScript. Asserts that one exists.
  static FBScript& Instance();
  static bool HasInstance();

  /// The links; from now on the login uses these.
  void SetLinks(Links links) { links_ = std::move(links); }
  const Links& links() const { return links_; }

  /// Raised with the outcome of a login (the login screen and the login popup follow it).
  engine::Event<bool> OnFBLoginResult;

  /// Scene references the login itself does not use.
  engine::ui::Canvas* canvas = nullptr;
  engine::GameObject* verticalLayoutGroup = nullptr;

  // screens::SocialLogin and SocialIdentity
  /// The whole login, friend list included, has completed.
  bool IsLogedIn() const override { return isLoggedIn; }
  /// Starts a login (see the file comment).
  void FBLogin() override;
  engine::Event<bool>& OnFBLoginResultEvent() override { return OnFBLoginResult; }

  /// Initialises the client library and, when it already holds a login, reads the
  /// player's profile and friends without asking again.
  void FBLoginIntro();
  /// Opens the friend invitation dialog; its result is only logged.
  void FriendsInvitationDialogue();
  /// The client library's hide callback: the game's time scale is 1 while the game is
  /// shown and 0 while the network's screens cover it.
  void OnHideUnity(bool isGameShown);

  bool IsLoginCancelled() const { return isLoginCancelled; }
  /// The player's friends in the order the Graph API lists them.
  std::vector<FBUser> FBFriendsList() const override { return fbFriendsList; }
  /// The same list in place, for marking the friends online.
  std::vector<FBUser>& FriendsList() { return fbFriendsList; }
  /// The player's first name, a space and his last name ("" before the profile is read).
  std::string UserName() const override { return userName; }
  /// The player's social-network user id ("" before the profile is read).
  std::string ID() const override { return id; }
  /// The client library's current access token ("" without one). Never logged.
  std::string FBAccessToken() const;
  /// A login attempt is waiting for the client library or the Graph API.
  bool IsLoginUnderWay() const { return loginUnderWay_; }

 private:
  // Each step of the login, in the order they run.
  void OnInitComplete(bool success);
  void AskForPermissions();
  void AuthCallback(const SocialLoginResult& result);
  void OnPermissions(const GraphResult& result);
  void RequestProfile();
  void OnProfile(const GraphResult& result);
  void OnFriends(const GraphResult& result);
  // Ends the attempt and raises OnFBLoginResult.
  void Finish(bool success);
  profile::PlayerStats* Stats() const;
  // A callback that runs `step` on this object, or nothing once it is gone: the client
  // library may answer after the scene has ended.
  template <typename Arg>
  std::function<void(Arg)> Step(void (FBScript::*step)(Arg));

  Links links_;
  bool isLoggedIn = false;
  bool isLoginCancelled = false;
  std::vector<FBUser> fbFriendsList;
  std::string userName;
  std::string id;
  bool loginUnderWay_ = false;
  std::shared_ptr<FBScript*> self_ = std::make_shared<FBScript*>(this);
};

}  // namespace social
