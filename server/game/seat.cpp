/*
 * Builds the seat records of a room and turns them into the JSON the clients read. A human's seat
 * starts from the checked texts of his join request, a bot's from a name list and random draws.
 * Both leave colour, partner and scores at their defaults for the caller to fill in.
 */
#include "server/game/seat.h"

#include <array>
#include <optional>
#include <random>

#include "online/crypto/random_key.h"
#include "server/game/value_checks.h"
#include "server/limits.h"

namespace server::game {
namespace {

// Names that bot seats play under, so a room filled by bots reads like one of people.
constexpr std::array<const char*, 16> kBotNames = {
    "Aarav", "Meera", "Kabir",  "Anaya", "Rohan", "Ishita", "Vikram", "Priya",
    "Arjun", "Diya",  "Nikhil", "Sara",  "Dev",   "Tara",   "Kiran",  "Leela"};

// Strikers of the shop that a bot may carry (the free one and the first five).
constexpr std::array<const char*, 5> kBotStrikers = {"s002", "s003", "s004", "s005", "s006"};

bool OptionalText(const nlohmann::json& data, const char* name, std::size_t maxBytes,
                  std::string& out, std::string& reason) {
  // A missing or null field is accepted and leaves `out` as it was. The contains() test must come
  // first, since indexing a const object by an absent key is undefined.
  if (!data.contains(name) || data[name].is_null() || ReadText(data, name, maxBytes, out))
    return true;
  reason = std::string(name) + " is not a string of at most " + std::to_string(maxBytes) + " bytes";
  return false;
}

}  // namespace

// The connection, handshakeKey, token and account are left out on purpose: this record goes to the
// other players too.
nlohmann::json SeatJson(const Seat& seat) {
  return {{"id", seat.id},
          {"bd", seat.bd},
          {"partnerPlayer", seat.partnerPlayer},
          {"roomCategory", seat.roomCategory},
          {"fbId", seat.fbId},
          {"fbName", seat.fbName},
          {"discColor", seat.discColor},
          {"isConnected", seat.isConnected},
          {"party", seat.party},
          {"score", seat.score},
          {"multiplier", seat.multiplier},
          {"extraScore", seat.extraScore},
          {"isQueenPotted", seat.isQueenPotted},
          {"strikerId", seat.strikerId}};
}

std::optional<Seat> SeatFromJoin(const nlohmann::json& actionData, std::string& reason) {
  Seat seat;
  // The chain stops at the first bad field, so `reason` names that one.
  if (!OptionalText(actionData, "fbId", limits::kSocialIdBytes, seat.fbId, reason) ||
      !OptionalText(actionData, "fbName", limits::kSocialNameBytes, seat.fbName, reason) ||
      !OptionalText(actionData, "strikerId", limits::kGameShortTextBytes, seat.strikerId, reason) ||
      !OptionalText(actionData, "party", limits::kGameShortTextBytes, seat.party, reason))
    return std::nullopt;
  return seat;
}

Seat BotSeat(std::size_t nameIndex) {
  static thread_local std::mt19937 draw{std::random_device{}()};
  Seat seat;
  seat.bd = true;
  // Without a random key the id falls back to the index, such as "bd3", and is then only as unique
  // as `nameIndex`.
  seat.id = "bd" + online::DBUtils::GetUniqueKeyLinq(18).value_or(std::to_string(nameIndex));
  seat.fbName = kBotNames[nameIndex % kBotNames.size()];
  seat.strikerId = kBotStrikers[draw() % kBotStrikers.size()];
  return seat;
}

}  // namespace server::game
