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
#include "social/lazy_http_client.h"
#include "social/social_login_dialog_script.h"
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

// A carrom-server of the capture's own, in a scratch folder, for as long as the scene, with
// the service the dialog is shown with: the configured backend's social network when there
// is one, else this server's, so the capture does not depend on one being configured.
class CaptureServer : public engine::Component {
 public:
  ~CaptureServer() override {
    service_.reset();
    server_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  social::StandInSocialService& Service() {
    if (service_) return *service_;
    std::string host = social::ResolveGraphHost();
    if (host.empty()) host = StartServer();
    service_ = std::make_unique<social::StandInSocialService>(http_, host,
                                                              social::SocialKeyRing::Default());
    return *service_;
  }

 private:
  std::string StartServer() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "carrom-capture-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    folder_ = pattern;
    server::Options options;
    options.dataDir = folder_.string();
    options.httpPort = 0;
    options.gamePort = 0;
    options.store.passwordCost.log2N = 10;
    std::string error;
    server_ = server::RunningServer::Start(options, error);
    if (!server_) {
      engine::log::Error("capture", "no server for the social login: {}", error);
      return {};
    }
    return server_->BackendUrl() + "graph";
  }

  std::filesystem::path folder_;
  std::unique_ptr<server::RunningServer> server_;
  social::LazyHttpClient http_;
  std::unique_ptr<social::StandInSocialService> service_;
};

social::SocialLoginDialogScript* OpenDialog(CaptureStage& s) {
  auto* dialog = dynamic_cast<social::SocialLoginDialogScript*>(s.screens.SocialLoginPopup);
  if (dialog == nullptr) {
    engine::log::Error("capture", "the game has no social login dialog");
    return nullptr;
  }
  auto& own = engine::GameObject::Create("CaptureServer").AddComponent<CaptureServer>();
  dialog->Show(own.Service(), [](social::ChosenLogin) {});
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
