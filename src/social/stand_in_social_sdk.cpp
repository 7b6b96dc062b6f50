#include "social/stand_in_social_sdk.h"

#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "social/lazy_http_client.h"

namespace social {
namespace {

constexpr const char* kTag = "social";

// Splits "Ana Lee" into "Ana" and "Lee"; a single word is both names' first part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = name.find_last_not_of(' ');
  const std::string trimmed = name.substr(first, last - first + 1);
  const std::size_t space = trimmed.rfind(' ');
  if (space == std::string::npos) return {trimmed, trimmed};
  std::string given = trimmed.substr(0, space);
  given = given.substr(0, given.find_last_not_of(' ') + 1);
  return {given, trimmed.substr(space + 1)};
}

bool SameName(const SocialPerson& person, const std::string& name) {
  auto [first, last] = SplitName(name);
  return person.firstName == first && person.lastName == last;
}

// Befriends each named person in turn, then reports `login`.
void BefriendEach(StandInSocialService& service, std::vector<SocialPerson> everyone,
                  std::vector<std::string> names, StandInSocialService::LoggedIn login,
                  std::function<void(ChosenLogin)> done) {
  while (!names.empty()) {
    const std::string name = names.front();
    names.erase(names.begin());
    const SocialPerson* found = nullptr;
    for (const SocialPerson& person : everyone) {
      if (SameName(person, name) && person.id != login.person.id) {
        found = &person;
        break;
      }
    }
    if (found == nullptr) {
      engine::log::Warning(kTag,
                           "no {} on the social network yet: not befriended (he can "
                           "befriend {} once he is there)",
                           name, login.person.Name());
      continue;
    }
    const std::string friendId = found->id;
    service.Befriend(
        login.accessToken, friendId,
        [&service, everyone = std::move(everyone), names = std::move(names), login,
         done = std::move(done), name](StandInSocialService::Outcome<bool> made) mutable {
          if (made.ok())
            engine::log::Info(kTag, "{} and {} are friends", login.person.Name(), name);
          else
            engine::log::Warning(kTag, "befriending {} failed: {}", name, made.error);
          BefriendEach(service, std::move(everyone), std::move(names), std::move(login),
                       std::move(done));
        });
    return;
  }
  ChosenLogin chosen;
  chosen.login = std::move(login);
  done(std::move(chosen));
}

}  // namespace

IdentityChooser ScriptedIdentityChooser(std::string name, std::vector<std::string> friendNames) {
  return [name = std::move(name), friendNames = std::move(friendNames)](
             StandInSocialService& service, std::function<void(ChosenLogin)> done) {
    service.ListPeople(
        [&service, name, friendNames, done = std::move(done)](
            StandInSocialService::Outcome<std::vector<SocialPerson>> listed) mutable {
          if (!listed.ok()) {
            done({false, listed.error, {}});
            return;
          }
          auto logIn = [&service, friendNames, done,
                        everyone = listed.value](const std::string& id) mutable {
            service.LogIn(
                id, [&service, friendNames, done, everyone](
                        StandInSocialService::Outcome<StandInSocialService::LoggedIn> in) mutable {
                  if (!in.ok()) {
                    done({false, in.error, {}});
                    return;
                  }
                  BefriendEach(service, std::move(everyone), friendNames, std::move(in.value),
                               done);
                });
          };
          for (const SocialPerson& person : listed.value) {
            if (SameName(person, name) && service.HoldsKeyOf(person.id)) {
              logIn(person.id);
              return;
            }
          }
          auto [first, last] = SplitName(name);
          service.CreatePerson(
              first, last, [logIn, done](StandInSocialService::Outcome<SocialPerson> made) mutable {
                if (!made.ok()) {
                  done({false, made.error, {}});
                  return;
                }
                logIn(made.value.id);
              });
        });
  };
}

std::string ResolveGraphHost() {
  if (!engine::Settings::HasInstance()) return {};
  engine::Settings& settings = engine::Settings::Instance();
  std::string host = settings.GetString("graphApiHost");
  if (!host.empty()) return host;
  const std::string backend = settings.GetString("backendBaseUrl");
  return backend.empty() ? std::string() : backend + "graph";
}

StandInSocialSdk::StandInSocialSdk(Options options)
    : graphHost_(std::move(options.graphHost)),
      http_(std::move(options.http)),
      chooser_(std::move(options.chooser)),
      tokenStore_(std::move(options.tokenStore)) {
  if (!http_) http_ = std::make_unique<LazyHttpClient>();
  keys_ = std::move(options.keys);
  service_ = std::make_unique<StandInSocialService>(*http_, graphHost_, keys_);
  if (tokenStore_.load) accessToken_ = tokenStore_.load().value_or("");
}

StandInSocialSdk::~StandInSocialSdk() {
  *alive_ = false;
}

void StandInSocialSdk::Init(InitDone onDone, HideCallback onHideUnity) {
  onHide_ = std::move(onHideUnity);
  if (graphHost_.empty()) {
    graphHost_ = ResolveGraphHost();
    service_ = std::make_unique<StandInSocialService>(*http_, graphHost_, keys_);
  }
  initialized_ = !graphHost_.empty();
  if (!initialized_)
    engine::log::Warning(kTag, "no social network: neither graphApiHost nor backendBaseUrl is set");
  if (onDone) onDone(initialized_);
}

void StandInSocialSdk::UseGraphHost(const std::string& host) {
  graphHost_ = host;
  service_ = std::make_unique<StandInSocialService>(*http_, graphHost_, keys_);
}

void StandInSocialSdk::ActivateApp() {
  // A real network counts the app's use here; the stand-in keeps no statistics.
}

void StandInSocialSdk::SetAccessToken(const std::string& token) {
  accessToken_ = token;
  if (tokenStore_.store && !tokenStore_.store(token))
    engine::log::Warning(kTag, "the social login could not be kept for the next start");
}

void StandInSocialSdk::LogInWithReadPermissions(
    const std::vector<std::string>& permissions,
    std::function<void(const SocialLoginResult&)> onResult) {
  (void)permissions;  // every stand-in login grants the three read permissions the game asks
  if (!chooser_ || !initialized_) {
    SocialLoginResult result;
    result.error =
        initialized_ ? "no way to choose a person" : "the social network is not initialised";
    if (onResult) onResult(result);
    return;
  }
  if (loginShowing_) {
    SocialLoginResult result;
    result.error = "a social login is already under way";
    if (onResult) onResult(result);
    return;
  }
  loginShowing_ = true;
  if (onHide_) onHide_(false);
  std::shared_ptr<bool> alive = alive_;
  chooser_(*service_, [this, alive, onResult = std::move(onResult)](ChosenLogin chosen) {
    if (!*alive) return;
    loginShowing_ = false;
    if (onHide_) onHide_(true);
    SocialLoginResult result;
    if (chosen.cancelled) {
      result.cancelled = true;
    } else if (!chosen.error.empty()) {
      result.error = chosen.error;
      engine::log::Warning(kTag, "social login failed: {}", chosen.error);
    } else {
      SetAccessToken(chosen.login.accessToken);
      result.loggedIn = true;
      engine::log::Info(kTag, "logged in to the social network as {} ({})",
                        chosen.login.person.Name(), chosen.login.person.id);
    }
    if (onResult) onResult(result);
  });
}

void StandInSocialSdk::GraphGet(const std::string& query,
                                std::function<void(const GraphResult&)> onResult) {
  if (graphHost_.empty() || query.empty() || query.front() != '/') {
    GraphResult result;
    result.error = graphHost_.empty() ? "no Graph API host" : "a Graph query starts with \"/\"";
    if (onResult) onResult(result);
    return;
  }
  online::HttpRequest request;
  request.url = graphHost_ + query;
  if (!accessToken_.empty()) request.headers = {{"Authorization", "Bearer " + accessToken_}};
  std::shared_ptr<bool> alive = alive_;
  const std::string sentToken = accessToken_;
  http_->Send(std::move(request), [this, alive, sentToken,
                                   onResult = std::move(onResult)](online::HttpResponse response) {
    // A token the network no longer knows (expired) is no login: the next login asks again.
    if (*alive && response.status == 401 && !sentToken.empty() && accessToken_ == sentToken)
      SetAccessToken("");
    GraphResult result;
    std::optional<engine::json::Json> body =
        response.ok ? engine::json::Parse(response.body) : std::nullopt;
    if (!response.ok) {
      result.error = ServiceError(response);
    } else if (!body) {
      result.error = "the Graph API's answer is not JSON";
    } else {
      result.ok = true;
      result.body = std::move(*body);
    }
    if (onResult) onResult(result);
  });
}

void StandInSocialSdk::AppRequest(const std::string& message, const std::string& title,
                                  std::function<void(const std::string& result)> onResult) {
  (void)message;
  (void)title;
  // The stand-in has no one to send invitations to outside the game: friends are made in
  // its login dialog.
  if (onResult) onResult("{\"cancelled\":true,\"reason\":\"the stand-in sends no invitations\"}");
}

}  // namespace social
