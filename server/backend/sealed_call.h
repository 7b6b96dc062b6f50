// What every sealed endpoint does before and after its own step: read the form, find the
// token's live session, open "data" with the session's handshake key, check the account a
// "userId" names; and seal the answer with the same key. Each step either yields its value
// or a refusal (status and reason) that the endpoint returns as it is.
// Threads: any.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/backend/backend.h"
#include "server/store/store.h"

namespace server::backend {

class ServerKey;
class RateLimiter;

/// What the endpoints share: the store, the key, the settings and the rate limits.
struct EndpointContext {
  store::Store& store;
  const ServerKey& key;
  const BackendSettings& settings;
  RateLimiter& handshakeLimit;
  RateLimiter& signUpLimit;
  store::TimePoint now;
};

/// A refusal: `status` with `reason` as the plain-text body and the log's outcome.
HttpResponse Refuse(int status, std::string reason);
/// The refusal for a store failure that is not the endpoint's own business.
HttpResponse RefuseStore(store::Status status);

/// A sealed request whose token is live and whose "data" opened as a JSON object.
struct SealedCall {
  std::string token;
  store::Session session;
  nlohmann::json data;
};

/// Opens a sealed request, or sets `refusal`.
std::optional<SealedCall> OpenSealed(const EndpointContext& context, const HttpRequest& request,
                                     HttpResponse& refusal);

/// The string field `name` of `data`, at most `maxBytes` bytes and not empty unless
/// `mayBeEmpty`, or sets `refusal`.
std::optional<std::string> StringField(const nlohmann::json& data, const char* name,
                                       std::size_t maxBytes, HttpResponse& refusal,
                                       bool mayBeEmpty = false);

/// Which token an account check accepts.
enum class TokenBinding {
  ToThisAccount,      // bound to the account the call names (every call after sign-in)
  NoneOrThisAccount,  // a fresh handshake's token, or one bound to that account (sign-in)
};

/// A sealed request with the account that its "userId" and "password" name.
struct AccountCall {
  SealedCall sealed;
  store::Account account;
};

/// Opens a sealed request and checks the account it names: the token is bound as
/// `binding` asks and the password matches. Otherwise sets `refusal`.
std::optional<AccountCall> OpenAccountCall(const EndpointContext& context,
                                           const HttpRequest& request, TokenBinding binding,
                                           HttpResponse& refusal);

/// The answer {"token": token, "data": data} sealed with `handshakeKey`.
HttpResponse Seal(std::string_view handshakeKey, std::string_view token, nlohmann::json data,
                  std::string outcome);

/// The account part of the sign-up, sign-in and attach answers: the numeric user id and
/// the counters.
nlohmann::json AccountJson(const store::Account& account);

}  // namespace server::backend
