#include "app/social_capture.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "screens/screen_manager_script.h"
#include "server/server.h"
#include "social/social_login_dialog_script.h"
#include "social/social_platform.h"
#include "social/stand_in_social_sdk.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs frames in real time until `done` holds or `seconds` have passed: the answers of
// the social network arrive in real time, not in game time.
template <typename Done>
bool WaitFor(CaptureStage& s, Done done, int seconds = 10) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    s.engine.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A carrom-server of the capture's own, in a scratch folder, for as long as the scene: the
// dialog needs a social network and the capture must not depend on one being configured.
class CaptureServer : public engine::Component {
 public:
  CaptureServer() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "carrom-capture-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    server::Options options;
    options.dataDir = folder_.string();
    options.httpPort = 0;
    options.gamePort = 0;
    options.store.passwordCost.log2N = 10;
    std::string error;
    server_ = server::RunningServer::Start(options, error);
    if (!server_) engine::log::Error("capture", "no server for the social login: {}", error);
  }
  ~CaptureServer() override {
    server_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  std::string GraphHost() const {
    return server_ ? server_->BackendUrl() + "graph" : std::string();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<server::RunningServer> server_;
};

social::SocialLoginDialogScript* OpenDialog(CaptureStage& s) {
  auto* dialog = dynamic_cast<social::SocialLoginDialogScript*>(s.screens.SocialLoginPopup);
  if (dialog == nullptr || !social::SocialPlatform::HasInstance()) {
    engine::log::Error("capture", "the game has no social login dialog");
    return nullptr;
  }
  social::SocialSdk& sdk = social::SocialPlatform::Instance().Sdk();
  // The configured backend's social network when there is one, else a server of our own.
  if (social::ResolveGraphHost().empty()) {
    if (auto* standIn = dynamic_cast<social::StandInSocialSdk*>(&sdk)) {
      auto& own = engine::GameObject::Create("CaptureServer").AddComponent<CaptureServer>();
      standIn->UseGraphHost(own.GraphHost());
    }
  }
  bool initialised = false;
  sdk.Init([&initialised](bool ok) { initialised = ok; }, nullptr);
  if (!initialised) {
    engine::log::Error("capture",
                       "no social network: pass --set backendBaseUrl=... of a running "
                       "carrom-server");
    return nullptr;
  }
  sdk.LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                               [](const social::SocialLoginResult&) {});
  if (!WaitFor(s, [dialog] { return !dialog->Busy(); })) {
    engine::log::Error("capture", "the social network did not answer");
    return nullptr;
  }
  return dialog;
}

}  // namespace

bool SocialLoginDialog(CaptureStage& s) {
  return OpenDialog(s) != nullptr;
}

bool SocialLoginFriends(CaptureStage& s) {
  social::SocialLoginDialogScript* dialog = OpenDialog(s);
  if (dialog == nullptr) return false;
  dialog->FillNewPerson("Ana", "Lee");
  dialog->OnCreate();
  // Creating, logging in, then listing the others and the friends: wait for all of it.
  if (!WaitFor(s, [dialog] {
        return dialog->OnFriendsPage() && !dialog->Busy() &&
               dialog->StatusText().find("...") == std::string::npos;
      })) {
    engine::log::Error("capture", "the befriend page did not come: {}", dialog->StatusText());
    return false;
  }
  return true;
}

}  // namespace app
