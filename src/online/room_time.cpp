/*
 * Turns a system-clock time into the decimal text of a 64-bit tick count with kind bits on top,
 * and back. Writing clamps the ticks, adds the local kind and prints the signed value; reading
 * undoes this and gives nullopt at the first step that does not hold. The functions share only
 * constants, so they can be called in any order.
 */
#include "online/room_time.h"

#include <bit>
#include <charconv>

namespace online {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Ticks from 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kLocalKind = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcKind = 0x4000'0000'0000'0000ull;

}  // namespace

std::int64_t ToDateTimeBinary(WallClock::time_point t) {
  std::int64_t ticks =
      std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
  // Both clamps keep the count within the low 62 bits, so the OR below cannot disturb the kind.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  // Bit 63 makes the value negative: 1970-01-01 is written as -8602016068854775808.
  return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

std::optional<WallClock::time_point> FromDateTimeBinary(std::int64_t binary) {
  const auto bits = std::bit_cast<std::uint64_t>(binary);
  const std::uint64_t kind = bits & ~kTicksMask;
  if (kind != kLocalKind && kind != kUtcKind) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  // The system clock spans fewer years than the stored form; an instant beyond it is not
  // one that this clock wrote.
  const Ticks sinceEpoch(ticks - kUnixEpochTicks);
  // Compared in ticks, because casting first could overflow a finer clock unit.
  if (sinceEpoch > std::chrono::duration_cast<Ticks>(WallClock::duration::max()) ||
      sinceEpoch < std::chrono::duration_cast<Ticks>(WallClock::duration::min())) {
    return std::nullopt;
  }
  return WallClock::time_point(std::chrono::duration_cast<WallClock::duration>(sinceEpoch));
}

std::string RoomLastTimeText(WallClock::time_point t) {
  return std::to_string(ToDateTimeBinary(t));
}

std::optional<WallClock::time_point> ParseRoomLastTime(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return FromDateTimeBinary(value);
}

}  // namespace online
