// StandInSocialSdk: the social network's client library as the game uses it (SocialSdk),
// over the social-network stand-in that carrom-server serves. The machine has no real
// network, so "logging in" asks the player to choose or create a person on the stand-in:
// the chooser (the game's own login dialog, or a scripted choice for headless runs) does
// that and hands back an access token. Graph reads are HTTP GETs below the Graph API host
// with the token in an "Authorization: Bearer" header, never in the address, so it stays
// out of every log line. The token is kept in the credential store, so the next start is
// still logged in (the silent login), until the network refuses it (401), which ends it.
// Dependencies: online (HttpClient), engine (json, credentials, log). Threads: main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/http/http_client.h"
#include "social/social_sdk.h"
#include "social/stand_in_social_service.h"

namespace social {

/// What a chooser hands back: a person logged in, the player's cancel, or an error.
struct ChosenLogin {
  bool cancelled = false;
  std::string error;  ///< safe to log and show
  StandInSocialService::LoggedIn login;
};

/// Asks the player (or a script) for a person on the stand-in and logs in as him.
using IdentityChooser =
    std::function<void(StandInSocialService& service, std::function<void(ChosenLogin)> done)>;

/// A chooser without a dialog: logs in as the person called `name` ("Ana Lee") whose key
/// this profile holds, creating him when there is none, then befriends each person of
/// `friendNames` who is on the service (one log line for each missing one: he can befriend
/// this person when he logs in himself).
IdentityChooser ScriptedIdentityChooser(std::string name, std::vector<std::string> friendNames);

class StandInSocialSdk : public SocialSdk {
 public:
  struct Options {
    /// The Graph API host, no trailing "/"; empty: the settings' (ResolveGraphHost) at Init,
    /// when the game's own servers have been given their address.
    std::string graphHost;
    IdentityChooser chooser;
    /// nullptr: the libcurl client on the engine's job queue.
    std::unique_ptr<online::HttpClient> http;
    SocialKeyRing keys = SocialKeyRing::Default();
    /// Keeps the access token across runs (the credential store by default).
    SocialKeyRing tokenStore = SocialKeyRing::Default("socialAccessToken");
  };

  explicit StandInSocialSdk(Options options);
  ~StandInSocialSdk() override;

  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone onDone, HideCallback onHideUnity) override;
  void ActivateApp() override;
  bool IsLoggedIn() const override { return !accessToken_.empty(); }
  std::string AccessToken() const override { return accessToken_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> onResult) override;
  void GraphGet(const std::string& query,
                std::function<void(const GraphResult&)> onResult) override;
  void AppRequest(const std::string& message, const std::string& title,
                  std::function<void(const std::string& result)> onResult) override;
  std::string GraphHost() const override { return graphHost_; }

  StandInSocialService& Service() { return *service_; }
  /// Points the SDK at another Graph API host before Init (a screenshot's own server).
  void UseGraphHost(const std::string& host);

 private:
  void SetAccessToken(const std::string& token);

  std::string graphHost_;
  std::unique_ptr<online::HttpClient> http_;
  std::unique_ptr<StandInSocialService> service_;
  IdentityChooser chooser_;
  SocialKeyRing keys_;
  SocialKeyRing tokenStore_;
  HideCallback onHide_;
  std::string accessToken_;
  bool initialized_ = false;
  bool loginShowing_ = false;
  /// Cleared by the destructor; a chooser that answers later (a dialog outliving the SDK)
  /// finds the SDK gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The Graph API host of the settings: "graphApiHost", or when that is empty the social
/// network of the game's own backend ("backendBaseUrl" followed by "graph").
std::string ResolveGraphHost();

}  // namespace social
