// The envelope of every request a client sends: {"token": access token, "data": the AES
// text, under the session's handshake key, of {"command": name, "actionData": object}}.
// Opening one checks the token against the store and decrypts with that token's key.
// Threads: any (the store is thread-safe).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/store/store.h"

namespace server::game {

struct OpenedRequest {
  std::string token;
  store::Session session;  // the token's session: its handshake key and account
  std::string command;
  nlohmann::json actionData;  // an object (empty when the client sent none)
};

/// Opens the envelope `args` (the event's arguments). Null with `reason` (safe to log: no
/// token, key or payload in it) when the envelope is malformed, the token is not live,
/// the data does not decrypt with its key or does not hold a command.
std::optional<OpenedRequest> OpenRequest(store::Store& store, const nlohmann::json& args,
                                         store::TimePoint now, std::string& reason);

/// The AES text of `message` under `key`, for the "data" field of what the server sends;
/// empty when the cipher failed (an empty key).
std::string Seal(const nlohmann::json& message, const std::string& key);

}  // namespace server::game
