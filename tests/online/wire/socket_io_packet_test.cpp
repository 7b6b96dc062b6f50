/*
 * Checks the packet layer that travels inside Engine.IO messages: a type digit, an optional
 * namespace ended by a comma, an optional ack id and optional JSON. ParseSocketIoPacket reads a
 * payload for one expected namespace and returns a packet or an error value, and
 * BuildSocketIoPacket writes it back. The frame helpers build common packets with the Engine.IO
 * message digit already in front.
 */
#include "online/wire/socket_io_packet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace online::wire {
namespace {

using nlohmann::json;

// ackId is optional rather than zero for none, because 0 is a valid id: "30[]" is an ack for id 0.
struct ValidCase {
  const char* payload;
  const char* expectedNsp;
  SocketIoType type;
  const char* nsp;
  std::optional<std::uint64_t> ackId;
  const char* data;  // JSON text, or "null" for none
};

TEST(SocketIoPacket, EachKindParsesAndBuildsBackToTheSamePayload) {
  // Digits after the type and namespace form the ack id: 212["hello"] is type 2 with id 12, and
  // 2/admin,7[...] has id 7. The root namespace "/" is left out of the text.
  const ValidCase cases[] = {
      {"0", "/", SocketIoType::kConnect, "/", std::nullopt, "null"},
      {R"(0{"token":"abc"})", "/", SocketIoType::kConnect, "/", std::nullopt, R"({"token":"abc"})"},
      {R"(0{"sid":"oSO0OpakMV_3jnilAAAA"})", "/", SocketIoType::kConnect, "/", std::nullopt,
       R"({"sid":"oSO0OpakMV_3jnilAAAA"})"},
      {R"(0/admin,{"sid":"x"})", "/admin", SocketIoType::kConnect, "/admin", std::nullopt, R"({"sid":"x"})"},
      {"1", "/", SocketIoType::kDisconnect, "/", std::nullopt, "null"},
      {"1/admin,", "/admin", SocketIoType::kDisconnect, "/admin", std::nullopt, "null"},
      {R"(2["hello",1])", "/", SocketIoType::kEvent, "/", std::nullopt, R"(["hello",1])"},
      {R"(2["GetSynced"])", "/", SocketIoType::kEvent, "/", std::nullopt, R"(["GetSynced"])"},
      {R"(212["hello"])", "/", SocketIoType::kEvent, "/", 12, R"(["hello"])"},
      {R"(2/admin,7["a",{"b":[1,2]}])", "/admin", SocketIoType::kEvent, "/admin", 7, R"(["a",{"b":[1,2]}])"},
      {R"(35["ok"])", "/", SocketIoType::kAck, "/", 5, R"(["ok"])"},
      {R"(30[])", "/", SocketIoType::kAck, "/", 0, "[]"},
      {R"(4{"message":"Not authorized"})", "/", SocketIoType::kConnectError, "/", std::nullopt,
       R"({"message":"Not authorized"})"},
      {R"(4"legacy reason")", "/", SocketIoType::kConnectError, "/", std::nullopt, R"("legacy reason")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    const auto parsed = ParseSocketIoPacket(c.payload, c.expectedNsp);
    ASSERT_TRUE(parsed.ok()) << parsed.Message();
    EXPECT_EQ(parsed.value.type, c.type);
    EXPECT_EQ(parsed.value.nsp, c.nsp);
    EXPECT_EQ(parsed.value.ackId, c.ackId);
    // Compared as JSON values, so the text "null" matches a packet without data.
    EXPECT_EQ(parsed.value.data, json::parse(c.data));
    // The rebuilt payload must match byte for byte, which also checks that the root namespace and
    // absent data are not written out.
    EXPECT_EQ(BuildSocketIoPacket(parsed.value), c.payload);
  }
}

// The first array element is the event name and the second is its data. An event with a name alone
// gives null data, not an error.
TEST(SocketIoPacket, AnEventGivesItsNameAndData) {
  const auto parsed = ParseSocketIoPacket(R"(2["OnStrike",{"data":"x"},3])");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value.EventName(), "OnStrike");
  EXPECT_EQ(parsed.value.EventData(), json({{"data", "x"}}));
  const auto bare = ParseSocketIoPacket(R"(2["GetSynced"])");
  ASSERT_TRUE(bare.ok());
  EXPECT_TRUE(bare.value.EventData().is_null());
}

TEST(SocketIoPacket, MalformedPacketsAreErrorValues) {
  struct Case {
    // Held as std::string because some payloads are put together from repeated characters.
    std::string payload;
    const char* expectedNsp;
    WireError error;
  };
  // Broken JSON gives kBadJson, while valid JSON of the wrong shape for its type gives kBadData.
  // The overlong namespace is one too long because its slash counts. Types 5 and 6 announce binary
  // attachments and are refused as such. The last case has a 16-digit ack id.
  const Case cases[] = {
      {"", "/", WireError::kEmpty},
      {"9[\"x\"]", "/", WireError::kBadType},
      {"a", "/", WireError::kBadType},
      {"-1", "/", WireError::kBadType},
      {R"(2["hello")", "/", WireError::kBadJson},            // truncated
      {R"(2{"a":)", "/", WireError::kBadJson},               // truncated
      {R"(2["x"]])", "/", WireError::kBadJson},              // trailing bytes
      {"2[\"\xff\xfe\"]", "/", WireError::kBadJson},         // not UTF-8
      {"2" + std::string(100, '[') + std::string(100, ']'), "/", WireError::kBadJson},  // too deep
      {R"(2{"a":1})", "/", WireError::kBadData},             // event that is no array
      {R"(2"hello")", "/", WireError::kBadData},
      {"2[]", "/", WireError::kBadData},                     // no name
      {"2[1,2]", "/", WireError::kBadData},                  // name not a string
      {"2", "/", WireError::kBadData},
      {"0[1]", "/", WireError::kBadData},                    // connect with a non-object
      {"1{}", "/", WireError::kBadData},                     // disconnect with data
      {"3[]", "/", WireError::kBadData},                     // ack without an id
      {"37{}", "/", WireError::kBadData},                    // ack that is no array
      {"45", "/", WireError::kBadData},                      // connect error without reason
      {R"(2/admin,["x"])", "/", WireError::kWrongNamespace},
      {R"(2["x"])", "/admin", WireError::kWrongNamespace},
      {R"(2/ad min,["x"])", "/", WireError::kBadNamespace},
      {"2/" + std::string(kMaxNamespaceLength, 'n') + R"(,["x"])", "/", WireError::kBadNamespace},
      {R"(51-["x",{"_placeholder":true,"num":0}])", "/", WireError::kBinary},
      {R"(61-0[{"_placeholder":true,"num":0}])", "/", WireError::kBinary},
      {R"(21234567890123456["x"])", "/", WireError::kBadAckId},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.substr(0, 24));
    const auto parsed = ParseSocketIoPacket(c.payload, c.expectedNsp);
    // The exact code matters and not just the failure, since it tells a damaged packet from one
    // meant for another namespace.
    EXPECT_EQ(parsed.error, c.error) << parsed.Message();
    EXPECT_FALSE(parsed.ok());
  }
}

// Type and namespace are filled in even though the result is an error, so a caller can answer for
// the name that was asked for.
TEST(SocketIoPacket, AWrongNamespaceStillTellsWhichOne) {
  // The server answers a CONNECT to an unknown namespace with CONNECT_ERROR for that name.
  const auto parsed = ParseSocketIoPacket("0/secret,", "/");
  EXPECT_EQ(parsed.error, WireError::kWrongNamespace);
  EXPECT_EQ(parsed.value.type, SocketIoType::kConnect);
  EXPECT_EQ(parsed.value.nsp, "/secret");
}

// The leading 4 is the Engine.IO message type and the next digit is the Socket.IO type, so "40" is
// a connect and "42" an event.
TEST(SocketIoPacket, FramesOfTheCommonPackets) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // Array data is spread into separate arguments after the event name, so [1,"two"] becomes
  // ["x",1,"two"], and a null adds no argument. In "427[...]" the 7 is the ack id. A namespace
  // other than "/" is followed by a comma even when nothing comes after it.
  const Case cases[] = {
      {ConnectFrame("/"), "40"},
      {ConnectFrame("/", {{"token", "t"}}), R"(40{"token":"t"})"},
      {ConnectFrame("/admin"), "40/admin,"},
      {ConnectAckFrame("/", "abc"), R"(40{"sid":"abc"})"},
      {ConnectAckFrame("/admin", "abc"), R"(40/admin,{"sid":"abc"})"},
      {ConnectErrorFrame("/x", "Invalid namespace"), R"(44/x,{"message":"Invalid namespace"})"},
      {DisconnectFrame("/"), "41"},
      {EventFrame("/", "hello", {{"a", 1}}), R"(42["hello",{"a":1}])"},
      {EventFrame("/", "GetSynced", nullptr), R"(42["GetSynced"])"},
      {EventFrame("/", "x", json::array({1, "two"}), 7), R"(427["x",1,"two"])"},
      {EventFrame("/chat", "x", "text"), R"(42/chat,["x","text"])"},
      // Text from players that is not UTF-8 is repaired, never thrown over.
      {EventFrame("/", "ChatMessage", {{"message", "a\xff"}}), "42[\"ChatMessage\",{\"message\":\"a\xef\xbf\xbd\"}]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace online::wire
