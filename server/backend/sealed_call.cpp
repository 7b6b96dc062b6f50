/*
 * Turns an encrypted form into a checked call and a result into an encrypted answer.
 * OpenAccountCall runs OpenSealed first, which looks up the token's session because its handshake
 * key is needed to decrypt the data, and then CheckAccount on the decrypted fields. The first step
 * that fails fills the caller's refusal and returns nullopt, so a refusal has meaning only after
 * an empty result. Seal encrypts with the key it is given, while refusals stay plain text.
 */
#include "server/backend/sealed_call.h"

#include <charconv>

#include "online/crypto/crypto_utility.h"
#include "server/backend/form.h"
#include "server/limits.h"

namespace server::backend {

using nlohmann::json;
using Crypto = online::CoreUtils::Utilities::CryptoUtility;

HttpResponse Refuse(int status, std::string reason) {
  HttpResponse response;
  response.status = status;
  response.body = reason + "\n";
  // The move comes last because the body is built from the same string.
  response.outcome = std::move(reason);
  return response;
}

HttpResponse RefuseStore(store::Status status) {
  switch (status) {
    case store::Status::Invalid:
      return Refuse(400, "a text is not well-formed UTF-8");
    case store::Status::NotFound:
      return Refuse(401, "unknown account");
    case store::Status::Unavailable:
      return Refuse(503, "the account store is unavailable");
    // A status without its own case, such as Refused, becomes a 409 that carries the status name.
    // An endpoint that wants clearer words tests for it first, as DeductCoins does.
    default:
      return Refuse(409, std::string(store::StatusName(status)));
  }
}

std::optional<SealedCall> OpenSealed(const EndpointContext& context, const HttpRequest& request,
                                     HttpResponse& refusal) {
  std::optional<Form> form = ParseForm(request.body);
  if (!form) {
    refusal = Refuse(400, "malformed form");
    return std::nullopt;
  }
  auto data = form->find("data");
  auto token = form->find("token");
  if (data == form->end() || token == form->end() || data->second.empty() ||
      token->second.empty()) {
    refusal = Refuse(400, "the form needs the fields data and token");
    return std::nullopt;
  }
  store::Result<store::Session> session = context.store.FindSession(token->second, context.now);
  if (!session.ok()) {
    // Only an unavailable store is reported as such; any other failed lookup is answered as a bad
    // token, where RefuseStore would speak of an account.
    refusal = session.status == store::Status::Unavailable
                  ? RefuseStore(session.status)
                  : Refuse(401, "unknown or expired token");
    return std::nullopt;
  }
  online::CryptoResult<std::string> text =
      Crypto::Decrypt(data->second, session.value.handshakeKey);
  if (!text.ok()) {
    refusal = Refuse(400, text.error == online::CryptoError::kBadBase64
                              ? "data is not Base64"
                              : "data does not decrypt with the handshake key");
    return std::nullopt;
  }
  // With exceptions turned off, bad JSON yields a discarded value, which is not an object, so the
  // one test below covers both broken text and a valid array or number.
  json parsed = json::parse(text.value, nullptr, false);
  if (!parsed.is_object()) {
    refusal = Refuse(400, "data is not a JSON object");
    return std::nullopt;
  }
  return SealedCall{token->second, std::move(session.value), std::move(parsed)};
}

// A missing field, a null and a number are all refused alike. mayBeEmpty admits "" but does not
// make the field optional.
std::optional<std::string> StringField(const json& data, const char* name, std::size_t maxBytes,
                                       HttpResponse& refusal, bool mayBeEmpty) {
  auto field = data.find(name);
  if (field == data.end() || !field->is_string()) {
    refusal = Refuse(400, std::string("data needs the text field ") + name);
    return std::nullopt;
  }
  const auto& text = field->get_ref<const std::string&>();
  // The limit counts bytes, not characters: "été" in UTF-8 counts as 5.
  if ((text.empty() && !mayBeEmpty) || text.size() > maxBytes) {
    refusal = Refuse(400, std::string("the field ") + name + " is empty or too long");
    return std::nullopt;
  }
  return text;
}

namespace {

// The account that "userId" and "password" of the call name, checked as OpenAccountCall says.
std::optional<store::Account> CheckAccount(const EndpointContext& context, const SealedCall& call,
                                           TokenBinding binding, HttpResponse& refusal) {
  // The id must come as a JSON string; a JSON number is refused by StringField.
  std::optional<std::string> userId = StringField(call.data, "userId", 19, refusal);
  if (!userId) return std::nullopt;
  store::AccountId id = 0;
  auto [end, error] = std::from_chars(userId->data(), userId->data() + userId->size(), id);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 with end before the
  // "x", and the end test refuses it. A number too large for the type sets error, and zero or a
  // negative number fails the last test.
  if (error != std::errc() || end != userId->data() + userId->size() || id <= 0) {
    refusal = Refuse(400, "userId is not an account number");
    return std::nullopt;
  }
  std::optional<std::string> password =
      StringField(call.data, "password", limits::kPasswordBytes, refusal);
  if (!password) return std::nullopt;
  // The token check comes first: it is cheap, and a token of another account must not
  // buy a slow password check (or a guess at this account's password).
  const bool unbound = !call.session.account.has_value();
  // An empty optional differs from every id, so an unbound token reaches the second half and
  // passes only with NoneOrThisAccount. A token bound to account 7 is refused for account 8 under
  // either binding.
  if (call.session.account != id && !(unbound && binding == TokenBinding::NoneOrThisAccount)) {
    refusal = Refuse(403, "the token is not signed in to this account");
    return std::nullopt;
  }
  store::Result<store::Account> account = context.store.SignIn(id, *password);
  if (!account.ok()) {
    // A wrong password and an unknown id get the same answer, so the reply does not tell which ids
    // exist. RefuseStore would give them different ones.
    refusal =
        account.status == store::Status::WrongPassword || account.status == store::Status::NotFound
            ? Refuse(401, "wrong user id or password")
            : RefuseStore(account.status);
    return std::nullopt;
  }
  return account.value;
}

}  // namespace

std::optional<AccountCall> OpenAccountCall(const EndpointContext& context,
                                           const HttpRequest& request, TokenBinding binding,
                                           HttpResponse& refusal) {
  std::optional<SealedCall> call = OpenSealed(context, request, refusal);
  if (!call) return std::nullopt;
  std::optional<store::Account> account = CheckAccount(context, *call, binding, refusal);
  if (!account) return std::nullopt;
  return AccountCall{std::move(*call), std::move(*account)};
}

HttpResponse Seal(std::string_view handshakeKey, std::string_view token, json data,
                  std::string outcome) {
  json message = {{"token", token}, {"data", std::move(data)}};
  online::CryptoResult<std::string> sealed =
      Crypto::Encrypt(message.dump(-1, ' ', false, json::error_handler_t::replace), handshakeKey);
  if (!sealed.ok()) return Refuse(500, "the answer could not be encrypted");
  HttpResponse response;
  response.body = std::move(sealed.value);
  response.outcome = std::move(outcome);
  return response;
}

// The id goes out as a number, although CheckAccount reads "userId" as text. The result is a plain
// object that an endpoint may extend, as AttachFB does.
json AccountJson(const store::Account& account) {
  const store::Counters& c = account.counters;
  return {{"userId", account.id},   {"gold", c.gold},
          {"gems", c.gems},         {"won", c.won},
          {"lost", c.lost},         {"teamWon", c.teamWon},
          {"teamLost", c.teamLost}, {"totalMatchesPlayed", c.totalMatchesPlayed}};
}

}  // namespace server::backend
