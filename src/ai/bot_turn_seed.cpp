/*
 * Folds the room id, the two turn numbers and the board into one running 64-bit hash. The order of
 * the values matters because each byte is followed by a multiplication. Raw fixed-point
 * coordinates are used, so no float rounding enters the seed.
 */
#include "ai/bot_turn_seed.h"

#include "physics/collision_script.h"

namespace ai {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

void Mix(std::uint64_t& hash, std::uint64_t value) {
  // Byte by byte from the low end, so the seed does not depend on the byte order.
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFFu;
    hash *= kFnvPrime;
  }
}

}  // namespace

std::uint64_t BotTurnSeed(std::string_view roomId, int turnCount, int turnIndex,
                          const physics::CollisionScript& world) {
  std::uint64_t hash = kFnvOffset;
  for (char c : roomId) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  // Widening through a signed type gives a negative number one fixed pattern: -1 becomes 64 set
  // bits.
  Mix(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(turnCount)));
  Mix(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(turnIndex)));
  for (const physics::DiscPhysicsObjectScript* body : world.Discs) {
    if (body->Type == physics::DiscType::Striker) continue;
    const physics::FixVector3 p = body->Position();
    Mix(hash, static_cast<std::uint64_t>(p.x.RawValue()));
    Mix(hash, static_cast<std::uint64_t>(p.z.RawValue()));
    Mix(hash, body->IsPotted() ? 1u : 0u);
  }
  return hash;
}

}  // namespace ai
