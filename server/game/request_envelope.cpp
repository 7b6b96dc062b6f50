/*
 * Opens a client's sealed request and seals the server's messages. OpenRequest goes from the outer
 * fields to the token's session, whose key decrypts the data, and then to the command inside. Each
 * step depends on the one before, and the first failure fills in the reason and returns nothing.
 * Seal does the reverse for one message and reports failure as an empty string.
 */
#include "server/game/request_envelope.h"

#include "online/crypto/crypto_utility.h"
#include "server/limits.h"

namespace server::game {

using online::CoreUtils::Utilities::CryptoUtility;

std::optional<OpenedRequest> OpenRequest(store::Store& store, const nlohmann::json& args,
                                         store::TimePoint now, std::string& reason) {
  // The event's arguments may be a list, whose first element is the envelope, or the envelope
  // itself. An empty list stays as it is and fails the object check.
  const nlohmann::json& envelope = args.is_array() && !args.empty() ? args[0] : args;
  if (!envelope.is_object()) {
    reason = "the request is not an object";
    return std::nullopt;
  }
  auto token = envelope.find("token");
  auto data = envelope.find("data");
  if (token == envelope.end() || !token->is_string() || data == envelope.end() ||
      !data->is_string()) {
    reason = "the request lacks the string fields token and data";
    return std::nullopt;
  }
  const auto& tokenText = token->get_ref<const std::string&>();
  // Checked before the lookup, so an empty or oversized token never reaches the store.
  if (tokenText.empty() || tokenText.size() > limits::kGameTokenBytes) {
    reason = "the token has no plausible length";
    return std::nullopt;
  }
  store::Result<store::Session> session = store.FindSession(tokenText, now);
  if (!session.ok()) {
    reason = session.status == store::Status::NotFound
                 ? "unknown or expired token"
                 : "the store failed: " + std::string(store::StatusName(session.status));
    return std::nullopt;
  }
  auto plain =
      CryptoUtility::Decrypt(data->get_ref<const std::string&>(), session.value.handshakeKey);
  if (!plain.ok()) {
    reason = "the data does not decrypt with the session's key";
    return std::nullopt;
  }
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and is
  // refused below.
  nlohmann::json inner = nlohmann::json::parse(plain.value, nullptr, false);
  if (!inner.is_object() || !inner.contains("command") || !inner["command"].is_string()) {
    reason = "the data is not an object with a command";
    return std::nullopt;
  }
  OpenedRequest opened;
  opened.token = tokenText;
  // Moved only now, because decryption above still needed the session's key.
  opened.session = std::move(session.value);
  opened.command = inner["command"].get<std::string>();
  // A missing and a null actionData both become an empty object, so callers can look up fields
  // without checking its type.
  if (auto action = inner.find("actionData"); action != inner.end() && !action->is_null()) {
    if (!action->is_object()) {
      reason = "actionData is not an object";
      return std::nullopt;
    }
    opened.actionData = std::move(*action);
  } else {
    opened.actionData = nlohmann::json::object();
  }
  return opened;
}

std::string Seal(const nlohmann::json& message, const std::string& key) {
  auto sealed = CryptoUtility::Encrypt(message.dump(), key);
  return sealed.ok() ? sealed.value : std::string();
}

}  // namespace server::game
