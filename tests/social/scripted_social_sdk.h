// A social-network client library driven by the test: it writes every call into a journal,
// answers Graph reads from a table (a query without an entry fails), and keeps the
// login's callback until the test answers it, as a player in the network's dialog would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "social/social_sdk.h"

namespace social::testing {

using Journal = std::vector<std::string>;

class ScriptedSdk : public SocialSdk {
 public:
  explicit ScriptedSdk(Journal& journal) : journal_(journal) {}

  bool initSucceeds = true;
  bool loggedIn = false;  ///< a user is logged in already (a silent login finds him)
  std::string token = "EAAB-secret-access-token";
  std::map<std::string, GraphResult> graph;  ///< answers by query

  bool IsInitialized() const override { return initialized_; }
  void Init(InitDone onDone, HideCallback onHide) override {
    journal_.push_back("sdk.init");
    hide = std::move(onHide);
    initialized_ = initSucceeds;
    onDone(initSucceeds);
  }
  void ActivateApp() override { journal_.push_back("sdk.activate"); }
  bool IsLoggedIn() const override { return loggedIn; }
  std::string AccessToken() const override { return loggedIn ? token : ""; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> onResult) override {
    std::string asked = "sdk.login:";
    for (const std::string& p : permissions) asked += p + (&p == &permissions.back() ? "" : ",");
    journal_.push_back(asked);
    pendingLogin_ = std::move(onResult);
  }
  void GraphGet(const std::string& query, std::function<void(const GraphResult&)> onResult) override {
    journal_.push_back("graph:" + query);
    auto it = graph.find(query);
    onResult(it != graph.end() ? it->second : GraphResult{false, "no such query", {}});
  }
  void AppRequest(const std::string& message, const std::string& title,
                  std::function<void(const std::string& result)> onResult) override {
    journal_.push_back("sdk.appRequest:" + message + "|" + title);
    onResult("{\"request\":\"r1\"}");
  }
  std::string GraphHost() const override { return "http://127.0.0.1:1/graph"; }

  bool HasPendingLogin() const { return static_cast<bool>(pendingLogin_); }
  /// The player's answer in the login dialog.
  void AnswerLogin(SocialLoginResult result) {
    if (result.loggedIn) loggedIn = true;
    auto callback = std::exchange(pendingLogin_, nullptr);
    if (callback) callback(result);
  }
  void Accept() { AnswerLogin({true, false, ""}); }
  void Cancel() { AnswerLogin({false, true, ""}); }

  /// The Graph answers of a player and his friends ({first, last, id} each).
  void SetPlayer(const std::string& first, const std::string& last, const std::string& id,
                 const std::vector<std::vector<std::string>>& friends) {
    engine::json::Json me = {{"first_name", first}, {"last_name", last}, {"id", id}};
    engine::json::Json data = engine::json::Json::array();
    for (const auto& f : friends) data.push_back({{"first_name", f[0]}, {"last_name", f[1]}, {"id", f[2]}});
    graph["/me/permissions"] = {true, "", {{"data", {{{"permission", "public_profile"}, {"status", "granted"}}}}}};
    graph["/me?fields=first_name,last_name,id"] = {true, "", me};
    graph["/me/friends?fields=first_name,last_name,id"] = {true, "", {{"data", data}}};
  }

  HideCallback hide;

 private:
  Journal& journal_;
  bool initialized_ = false;
  std::function<void(const SocialLoginResult&)> pendingLogin_;
};

}  // namespace social::testing
