/*
 * Subscribes two callbacks to the push library when the component starts, and passes each token
 * they deliver on to a player profile chosen at that moment.
 */
#include "social/fire_base_script.h"

#include "engine/log.h"
#include "profile/player_stats.h"
#include "social/social_sdk.h"

namespace social {

namespace {
constexpr std::string_view kTag = "push";
}  // namespace

// Nulls the shared cell, so callbacks the library still holds find no component to call.
FireBaseScript::~FireBaseScript() { *self_ = nullptr; }

void FireBaseScript::Start() {
  if (push_ == nullptr) {
    engine::log::Info(kTag, "no push messaging on this device: no push token");
    return;
  }
  std::weak_ptr<FireBaseScript*> weak = self_;
  push_->Subscribe(
      [weak](const std::string& token) {
        if (auto self = weak.lock(); self && *self != nullptr) (*self)->OnTokenReceived(token);
      },
      [weak](const std::string& from) {
        if (auto self = weak.lock(); self && *self != nullptr) (*self)->OnMessageReceived(from);
      });
}

void FireBaseScript::OnTokenReceived(const std::string& token) {
  profile::PlayerStats* stats = stats_;
  // A given profile wins; otherwise it is looked up per token, so a profile created after Start
  // still receives later tokens.
  if (stats == nullptr && profile::PlayerStats::HasInstance()) stats = &profile::PlayerStats::Instance();
  if (stats == nullptr) {
    engine::log::Warning(kTag, "push token received with no profile to keep it");
    return;
  }
  stats->SetFireBaseToken(token);
  engine::log::Info(kTag, "push token received");
}

void FireBaseScript::OnMessageReceived(const std::string& from) {
  engine::log::Info(kTag, "{}{}", kMessageReceived, from);
}

}  // namespace social
