// The stored time of the last room update ("RoomLastTime"): the decimal text of a 64-bit
// date-and-time value. Bits 62-63 hold the kind (2 = a local time, 1 = universal time) and
// the low 62 bits the instant as 100-nanosecond ticks since 0001-01-01 00:00 UTC, so the
// value means the same instant whatever the time zone or daylight saving time at reading.
// The rejoin check reads it back to decide whether a room is recent enough to rejoin.
// Dependencies: none. Threads: any.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

using WallClock = std::chrono::system_clock;

/// The 64-bit value of `t`, marked as a local time.
std::int64_t ToDateTimeBinary(WallClock::time_point t);
/// The instant of a 64-bit value, or nullopt for a kind or tick count that no writer makes.
std::optional<WallClock::time_point> FromDateTimeBinary(std::int64_t binary);

/// The decimal text stored under "RoomLastTime".
std::string RoomLastTimeText(WallClock::time_point t);
/// Reads that text back; nullopt when it is empty or not such a value.
std::optional<WallClock::time_point> ParseRoomLastTime(std::string_view text);

}  // namespace online
