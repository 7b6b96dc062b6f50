/*
 * Checks the outer framing layer: one type digit followed by data. ParseEngineIoFrame splits a
 * frame and BuildEngineIoFrame joins it again, while ParseEngineIoOpen reads the JSON carried by
 * the open packet. Failures come back as an error value with a message, so callers test ok()
 * before they use the value.
 */
#include "online/wire/engine_io_packet.h"

#include <gtest/gtest.h>

#include <string>

namespace online::wire {
namespace {

// Counts the whole frame including its type digit: 1023 bytes of data are accepted and 1024 are
// refused.
constexpr std::size_t kLimit = 1024;

// The data is what remains after the type digit, untouched. For "42[...]" it still begins with the
// 2 that belongs to the next layer.
struct FrameCase {
  const char* frame;
  EngineIoType type;
  const char* data;
};

TEST(EngineIoPacket, EachKindParsesAndBuildsBackToTheSameFrame) {
  const FrameCase cases[] = {
      {R"(0{"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":20000})", EngineIoType::kOpen,
       R"({"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":20000})"},
      {"1", EngineIoType::kClose, ""},
      {"2", EngineIoType::kPing, ""},
      {"2probe", EngineIoType::kPing, "probe"},
      {"3", EngineIoType::kPong, ""},
      {R"(42["hello",{}])", EngineIoType::kMessage, R"(2["hello",{}])"},
      {"5", EngineIoType::kUpgrade, ""},
      {"6", EngineIoType::kNoop, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    // The second argument tells whether the frame arrived as binary. These are text frames.
    const auto parsed = ParseEngineIoFrame(c.frame, false, kLimit);
    ASSERT_TRUE(parsed.ok()) << parsed.Message();
    EXPECT_EQ(parsed.value.type, c.type);
    EXPECT_EQ(parsed.value.data, c.data);
    // Building from the parsed parts must give back the same bytes, so neither direction may drop
    // or add anything.
    EXPECT_EQ(BuildEngineIoFrame(parsed.value.type, parsed.value.data), c.frame);
  }
}

TEST(EngineIoPacket, MalformedFramesAreErrorValues) {
  struct Case {
    // A std::string, because one case is a single zero byte, which a C string would turn into an
    // empty frame.
    std::string frame;
    bool binary;
    WireError error;
  };
  // "4hello" would be a valid text frame and is refused purely for its binary flag. The last case
  // is 1025 bytes long, one over the limit.
  const Case cases[] = {
      {"", false, WireError::kEmpty},
      {"7", false, WireError::kBadType},
      {"x2", false, WireError::kBadType},
      {std::string(1, '\0'), false, WireError::kBadType},
      {"4hello", true, WireError::kBinary},
      {"4" + std::string(kLimit, 'a'), false, WireError::kOversized},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.substr(0, 8));
    const auto parsed = ParseEngineIoFrame(c.frame, c.binary, kLimit);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_FALSE(parsed.Message().empty());
  }
  // The limit itself is still accepted.
  EXPECT_TRUE(ParseEngineIoFrame("4" + std::string(kLimit - 1, 'a'), false, kLimit).ok());
}

// Reads a full open packet, then builds one and reads it back.
TEST(EngineIoPacket, OpenPacketFieldsAreRead) {
  const auto open = ParseEngineIoOpen(
      R"({"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":["websocket"],"pingInterval":300,"pingTimeout":200,"maxPayload":1000000})");
  ASSERT_TRUE(open.ok()) << open.Message();
  EXPECT_EQ(open.value.sid, "lv_VI97HAXpY6yYWAAAC");
  EXPECT_EQ(open.value.upgrades, std::vector<std::string>{"websocket"});
  EXPECT_EQ(open.value.pingIntervalMs, 300);
  EXPECT_EQ(open.value.pingTimeoutMs, 200);
  EXPECT_EQ(open.value.maxPayload, 1000000);

  EngineIoOpen ours{"abc", {}, 25000, 20000, 65536};
  const std::string frame = BuildEngineIoOpenFrame(ours);
  // The keys come out in alphabetical order, not in the order of the struct's fields, so the
  // expected text is sorted that way.
  EXPECT_EQ(frame, R"(0{"maxPayload":65536,"pingInterval":25000,"pingTimeout":20000,"sid":"abc","upgrades":[]})");
  // ParseEngineIoOpen takes the JSON alone, so the leading type digit is cut off first.
  const auto back = ParseEngineIoOpen(std::string_view(frame).substr(1));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value.sid, "abc");
  EXPECT_TRUE(back.value.upgrades.empty());
}

// The client needs a session id, a list of upgrades and usable timings, so a missing, mistyped or
// out-of-range field refuses the whole packet.
TEST(EngineIoPacket, OpenPacketChecksRefuseWhatTheClientCannotUse) {
  // Most entries spoil one field and keep the others valid, so a refusal points to that field. The
  // value 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer.
  const char* const bad[] = {
      R"({"upgrades":[],"pingInterval":1,"pingTimeout":1})",                        // no sid
      R"({"sid":"","upgrades":[],"pingInterval":1,"pingTimeout":1})",               // empty sid
      R"({"sid":7,"upgrades":[],"pingInterval":1,"pingTimeout":1})",                // sid not a string
      R"({"sid":"a","pingInterval":1,"pingTimeout":1})",                            // no upgrades
      R"({"sid":"a","upgrades":"websocket","pingInterval":1,"pingTimeout":1})",     // not an array
      R"({"sid":"a","upgrades":[1],"pingInterval":1,"pingTimeout":1})",             // not strings
      R"({"sid":"a","upgrades":[],"pingTimeout":1})",                               // no interval
      R"({"sid":"a","upgrades":[],"pingInterval":0,"pingTimeout":1})",              // zero
      R"({"sid":"a","upgrades":[],"pingInterval":-5,"pingTimeout":1})",             // negative
      R"({"sid":"a","upgrades":[],"pingInterval":"25000","pingTimeout":1})",        // text
      R"({"sid":"a","upgrades":[],"pingInterval":2.5,"pingTimeout":1})",            // fraction
      R"({"sid":"a","upgrades":[],"pingInterval":1,"pingTimeout":3600001})",        // too long
      R"({"sid":"a","upgrades":[],"pingInterval":1,"pingTimeout":18446744073709551615})",
      R"({"sid":"a","upgrades":[],"pingInterval":1,"pingTimeout":1,"maxPayload":-1})",
      R"(["sid","a"])",                                                             // not an object
      R"({"sid":"a","upgrades":[],"pingInterval":1,)",                              // truncated
      "",
  };
  for (const char* data : bad) {
    SCOPED_TRACE(data);
    const auto open = ParseEngineIoOpen(data);
    EXPECT_FALSE(open.ok());
    // Broken JSON and well-formed JSON with unusable content may carry different codes. Either is
    // accepted here.
    EXPECT_TRUE(open.error == WireError::kBadOpen || open.error == WireError::kBadJson) << open.Message();
  }
  // One character over the longest allowed id, with the other fields valid.
  const std::string longSid = R"({"sid":")" + std::string(kMaxSidLength + 1, 's') +
                              R"(","upgrades":[],"pingInterval":1,"pingTimeout":1})";
  EXPECT_EQ(ParseEngineIoOpen(longSid).error, WireError::kBadOpen);
}

}  // namespace
}  // namespace online::wire
