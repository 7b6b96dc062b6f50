#include "app/social_capture.h"

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "screens/screen_manager_script.h"
#include "social/social_login_dialog_script.h"
#include "social/social_platform.h"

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

social::SocialLoginDialogScript* OpenDialog(CaptureStage& s) {
  auto* dialog = dynamic_cast<social::SocialLoginDialogScript*>(s.screens.SocialLoginPopup);
  if (dialog == nullptr || !social::SocialPlatform::HasInstance()) {
    engine::log::Error("capture", "the game has no social login dialog");
    return nullptr;
  }
  social::SocialSdk& sdk = social::SocialPlatform::Instance().Sdk();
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
