/*
 * Talks to the social service over HTTP and turns its JSON answers into Outcome values, handed to
 * the caller's `done`. Calls build a request, send it through http_ and judge the answer in the
 * reply callback, where the helpers at the top sort a usable body from an error text. The login
 * keys are the state that links calls: CreatePerson adds one to the key ring, and HoldsKeyOf and
 * LogIn look it up there. LogIn in turn yields the access token that Befriend and FriendIds need.
 */
#include "social/stand_in_social_service.h"

#include <memory>

#include "engine/credential_store.h"
#include "engine/json_util.h"
#include "engine/log.h"

namespace social {
namespace {

constexpr const char* kTag = "social";
constexpr std::size_t kNamePartBytes = 40;

// All three fields must be present, but only the id must also be non-empty, since it names the
// person in the key ring and in later calls.
std::optional<SocialPerson> PersonOf(const engine::json::Json& entry) {
  std::optional<std::string> id = engine::json::GetString(entry, "id");
  std::optional<std::string> first = engine::json::GetString(entry, "first_name");
  std::optional<std::string> last = engine::json::GetString(entry, "last_name");
  if (!id || !first || !last || id->empty()) return std::nullopt;
  return SocialPerson{*id, *first, *last};
}

// An unset loader, no stored secret, unreadable text and JSON that is not an object all give an
// empty object, so callers can look up or add a key without checking first.
engine::json::Json KeysOf(const SocialKeyRing& ring) {
  std::optional<std::string> text = ring.load ? ring.load() : std::nullopt;
  std::optional<engine::json::Json> keys = text ? engine::json::Parse(*text) : std::nullopt;
  return keys && keys->is_object() ? *keys : engine::json::Json::object();
}

// The JSON body of an answer that came back well; none for a failure or a body that is not JSON.
std::optional<engine::json::Json> BodyOf(const online::HttpResponse& response) {
  return response.ok ? engine::json::Parse(response.body) : std::nullopt;
}

// Why an answer could not be used: the service's own reason, or a body of the wrong shape.
std::string FailureOf(const online::HttpResponse& response) {
  return response.ok ? "the social network's answer is malformed" : ServiceError(response);
}

// The "data" array of a list answer, or null when the body has none.
const engine::json::Json* DataList(const std::optional<engine::json::Json>& body) {
  // The result points into `body`, so the caller has to keep that body in a variable for as long
  // as it reads the list.
  const engine::json::Json* data = body ? engine::json::Find(*body, "data") : nullptr;
  return data != nullptr && data->is_array() ? data : nullptr;
}

}  // namespace

SocialKeyRing SocialKeyRing::InMemory() {
  // Both functions hold the same shared slot, so a stored secret is seen by the next load, even
  // through a copy of the ring. Until the first store, load gives nullopt.
  auto kept = std::make_shared<std::optional<std::string>>();
  return {[kept] { return *kept; },
          [kept](const std::string& secret) {
            *kept = secret;
            return true;
          }};
}

SocialKeyRing SocialKeyRing::Default(const char* name) {
  // The choice is made once, when the ring is built: a ring made before the credential store
  // exists stays in memory.
  if (!engine::CredentialStore::HasInstance()) return InMemory();
  // The functions own a copy of the name, because the caller's pointer may not live as long as
  // they do.
  std::string key = name;
  return {[key] { return engine::CredentialStore::Instance().Get(key); },
          [key](const std::string& secret) {
            return engine::CredentialStore::Instance().Set(key, secret);
          }};
}

std::string ServiceError(const online::HttpResponse& response) {
  std::optional<engine::json::Json> body = engine::json::Parse(response.body);
  if (body) {
    const engine::json::Json* error = engine::json::Find(*body, "error");
    if (error != nullptr) {
      if (std::optional<std::string> message = engine::json::GetString(*error, "message"))
        return *message;
    }
  }
  // The fixed text keeps this fallback from being empty, which Outcome::ok() would read as
  // success.
  return response.error.empty() ? "no answer" : response.error;
}

StandInSocialService::StandInSocialService(online::HttpClient& http, std::string graphHost,
                                           SocialKeyRing keys)
    : graphHost_(std::move(graphHost)), http_(http), keys_(std::move(keys)) {}

std::string StandInSocialService::ServiceUrl(const std::string& call) const {
  // ".../graph" -> ".../social/<call>"
  const std::size_t slash = graphHost_.rfind('/');
  // Only the part after the last slash is replaced: "h/graph" with "login" gives "h/social/login",
  // but "h/graph/" would give "h/graph/social/login", so graphHost_ must not end in a slash.
  const std::string base = slash == std::string::npos ? graphHost_ : graphHost_.substr(0, slash);
  return base + "/social/" + call;
}

std::optional<std::string> StandInSocialService::CleanNamePart(const std::string& text,
                                                               const char* which,
                                                               std::string& problem) {
  // Only spaces are trimmed; a tab or line break at either end stays and is refused by the control
  // character check below.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    problem = std::string("Please enter a ") + which + ".";
    return std::nullopt;
  }
  // For "  Ann " the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 bytes are taken.
  std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // The limit counts bytes after trimming, not letters: a name written in two-byte UTF-8 letters
  // may have 20 of them.
  if (trimmed.size() > kNamePartBytes) {
    problem = std::string("The ") + which + " is too long.";
    return std::nullopt;
  }
  // The bytes are read as unsigned because, where char is signed, those of a UTF-8 letter would be
  // negative and fail the `< 0x20` test.
  for (unsigned char c : trimmed) {
    if (c < 0x20 || c == 0x7f) {
      problem = std::string("The ") + which + " has a character that cannot be used.";
      return std::nullopt;
    }
  }
  return trimmed;
}

bool StandInSocialService::HoldsKeyOf(const std::string& id) const {
  return engine::json::GetString(KeysOf(keys_), id).has_value();
}

void StandInSocialService::ListPeople(
    std::function<void(Outcome<std::vector<SocialPerson>>)> done) {
  online::HttpRequest request;
  request.url = ServiceUrl("identities");
  http_.Send(std::move(request), [done = std::move(done)](online::HttpResponse response) {
    Outcome<std::vector<SocialPerson>> outcome;
    std::optional<engine::json::Json> body = BodyOf(response);
    const engine::json::Json* data = DataList(body);
    // An empty array is a success with no people; only a missing list is an error.
    if (data == nullptr) {
      outcome.error = FailureOf(response);
      done(std::move(outcome));
      return;
    }
    for (const engine::json::Json& entry : *data) {
      // An entry without a usable person is skipped, so it does not spoil the rest of the list.
      if (std::optional<SocialPerson> person = PersonOf(entry)) outcome.value.push_back(*person);
    }
    done(std::move(outcome));
  });
}

void StandInSocialService::CreatePerson(const std::string& firstName, const std::string& lastName,
                                        std::function<void(Outcome<SocialPerson>)> done) {
  online::HttpRequest request;
  request.method = online::HttpMethod::Post;
  request.url = ServiceUrl("identities");
  request.form = {{"first_name", firstName}, {"last_name", lastName}};
  // The reply uses keys_ through `this`, so the service object must still exist when the answer
  // arrives.
  http_.Send(std::move(request), [this, done = std::move(done)](online::HttpResponse response) {
    Outcome<SocialPerson> outcome;
    std::optional<engine::json::Json> body = BodyOf(response);
    std::optional<SocialPerson> person = body ? PersonOf(*body) : std::nullopt;
    std::optional<std::string> key =
        body ? engine::json::GetString(*body, "login_key") : std::nullopt;
    if (!person || !key) {
      outcome.error = FailureOf(response);
      done(std::move(outcome));
      return;
    }
    // The ring is loaded here, not when the request is sent, so that keys stored while the answer
    // was under way are kept when the whole object is written back.
    engine::json::Json keys = KeysOf(keys_);
    keys[person->id] = *key;
    // A key that cannot be kept is only logged: the person already exists on the service, so the
    // call still reports success.
    if (!keys_.store || !keys_.store(engine::json::Dump(keys)))
      engine::log::Warning(kTag,
                           "the login key of {} could not be kept; this profile cannot log in "
                           "as {} again",
                           person->id, person->Name());
    engine::log::Info(kTag, "created {} ({}) on the social network", person->Name(), person->id);
    outcome.value = *person;
    done(std::move(outcome));
  });
}

void StandInSocialService::LogIn(const std::string& id,
                                 std::function<void(Outcome<LoggedIn>)> done) {
  std::optional<std::string> key = engine::json::GetString(KeysOf(keys_), id);
  if (!key) {
    // Without a key no request is sent, and `done` runs before LogIn returns.
    done({"this profile did not create that person, so it cannot log in as him", {}});
    return;
  }
  online::HttpRequest request;
  request.method = online::HttpMethod::Post;
  request.url = ServiceUrl("login");
  request.form = {{"id", id}, {"login_key", *key}};
  http_.Send(std::move(request), [done = std::move(done)](online::HttpResponse response) {
    Outcome<LoggedIn> outcome;
    std::optional<engine::json::Json> body = BodyOf(response);
    std::optional<SocialPerson> person = body ? PersonOf(*body) : std::nullopt;
    std::optional<std::string> token =
        body ? engine::json::GetString(*body, "access_token") : std::nullopt;
    // An empty token counts as a malformed answer, since the later calls would have nothing to
    // authorize with.
    if (!person || !token || token->empty()) {
      outcome.error = FailureOf(response);
    } else {
      outcome.value = {*person, *token};
    }
    done(std::move(outcome));
  });
}

void StandInSocialService::Befriend(const std::string& accessToken, const std::string& friendId,
                                    std::function<void(Outcome<bool>)> done) {
  online::HttpRequest request;
  request.method = online::HttpMethod::Post;
  request.url = ServiceUrl("friends");
  request.form = {{"friend_id", friendId}};
  request.headers = {{"Authorization", "Bearer " + accessToken}};
  http_.Send(std::move(request), [done = std::move(done)](online::HttpResponse response) {
    Outcome<bool> outcome;
    // The transfer's result alone decides; the body is read only for the error text.
    outcome.value = response.ok;
    if (!response.ok) outcome.error = ServiceError(response);
    done(std::move(outcome));
  });
}

void StandInSocialService::FriendIds(const std::string& accessToken,
                                     std::function<void(Outcome<std::vector<std::string>>)> done) {
  online::HttpRequest request;
  // This is a Graph API call, so it goes under graphHost_ itself and not through ServiceUrl.
  request.url = graphHost_ + "/me/friends?fields=id";
  request.headers = {{"Authorization", "Bearer " + accessToken}};
  http_.Send(std::move(request), [done = std::move(done)](online::HttpResponse response) {
    Outcome<std::vector<std::string>> outcome;
    std::optional<engine::json::Json> body = BodyOf(response);
    const engine::json::Json* data = DataList(body);
    if (data == nullptr) {
      outcome.error = FailureOf(response);
    } else {
      for (const engine::json::Json& entry : *data) {
        if (std::optional<std::string> id = engine::json::GetString(entry, "id"))
          outcome.value.push_back(*id);
      }
    }
    done(std::move(outcome));
  });
}

}  // namespace social
