/*
 * Decides whether a login event is accepted, refused or turned away for an old version. CheckLogin
 * opens the envelope, checks the form of each field, compares the token's account with the claimed
 * one and only then asks the store to sign in, so a malformed request never reaches the password
 * check. The first failure ends the login with a reason; the version is judged last, so an expired
 * outcome also carries the token, key and account.
 */
#include "server/game/login.h"

#include <charconv>
#include <cmath>

#include "server/game/request_envelope.h"
#include "server/limits.h"

namespace server::game {
namespace {

LoginOutcome Refused(std::string reason) {
  LoginOutcome outcome;
  outcome.reason = std::move(reason);
  return outcome;
}

// The profile's user id travels as decimal text; a number is taken too.
bool ReadAccountId(const nlohmann::json& value, store::AccountId& id) {
  if (value.is_number_integer()) {
    id = value.get<store::AccountId>();
    return id > 0;
  }
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  // Parsing stops at the first character that is no digit, so the end must be reached too: "12ab"
  // yields 12 but is refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() && id > 0;
}

}  // namespace

LoginOutcome CheckLogin(store::Store& store, const nlohmann::json& args, store::TimePoint now,
                        double minimumVersion) {
  std::string reason;
  std::optional<OpenedRequest> request = OpenRequest(store, args, now, reason);
  if (!request) return Refused(reason);
  const nlohmann::json& login = request->actionData;
  store::AccountId id = 0;
  if (!login.contains("userId") || !ReadAccountId(login["userId"], id))
    return Refused("userId is not an account number");
  if (!login.contains("password") || !login["password"].is_string() ||
      login["password"].get_ref<const std::string&>().size() > limits::kPasswordBytes)
    return Refused("password is not a string of plausible length");
  // A NaN would compare false in the version test below and count as accepted.
  if (!login.contains("version") || !login["version"].is_number() ||
      !std::isfinite(login["version"].get<double>()))
    return Refused("version is not a number");
  if (request->session.account != id) return Refused("the token is not bound to that account");
  store::Result<store::Account> account =
      store.SignIn(id, login["password"].get_ref<const std::string&>());
  if (!account.ok())
    return Refused("sign-in failed: " + std::string(store::StatusName(account.status)));

  LoginOutcome outcome;
  outcome.token = request->token;
  outcome.handshakeKey = request->session.handshakeKey;
  outcome.account = id;
  // The client sends its version as a single-precision number: 1.05f reads 1.0499999523.
  const double version = login["version"].get<double>();
  // The margin absorbs that rounding: 1.0499999523 + 0.00001 is about 1.05001, not below 1.05,
  // while 1.04 becomes 1.04001 and has expired.
  outcome.kind = version + 1e-5 < minimumVersion ? LoginOutcome::Kind::kVersionExpired
                                                 : LoginOutcome::Kind::kAccepted;
  return outcome;
}

}  // namespace server::game
