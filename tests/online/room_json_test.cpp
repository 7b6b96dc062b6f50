/*
 * Tests the conversions between a room's records and their JSON, and the text form of a room's
 * last time. Writers are mostly compared as dumped text, so field order and number format count.
 * Readers give a result that tests false for malformed input, and ParseRoomObject also names the
 * offending field through its error argument.
 */
#include "online/room_json.h"

#include <gtest/gtest.h>

#include "online/room_test_support.h"
#include "online/room_time.h"
#include "physics/fix_vector3.h"

namespace online {
namespace {

using engine::json::Json;
using physics::FixVector3;
using physics::testing::TestWorld;
using testing::ParseJson;

TEST(RoomJsonTest, PlayerIsSentWithItsFieldsInOrderAndUnsetStringsEmpty) {
  PlayerObject player;
  player.id = "sock-1";
  player.roomCategory = 3;
  player.SetScore(12);
  player.SetExtraScore(20);
  player.SetMultiplier(2);
  player.SetIsQueenPotted(true);
  player.SetDiscColorIndex(1);
  EXPECT_EQ(PlayerToJSON(player).dump(),
            R"({"id":"sock-1","partnerPlayer":"","roomCategory":3,"fbId":"","fbName":"",)"
            R"("isQueenPotted":true,"discColor":1,"score":12,"multiplier":2,"extraScore":20,)"
            R"("strikerId":""})");
}

TEST(RoomJsonTest, VectorsGoOutAsXYZAndMalformedOnesAreRefused) {
  EXPECT_EQ(Vector3ToJson(engine::Vec3(1.5f, -2.0f, 0.25f)).dump(),
            R"({"x":1.5,"y":-2.0,"z":0.25})");
  EXPECT_EQ(JsonToVector3(ParseJson(R"({"z":3,"y":2.5,"x":1})")), engine::Vec3(1, 2.5f, 3));
  // The reader accepts whole numbers and keys in another order, but not a missing or quoted
  // coordinate. 1e300 is a valid JSON number that fits a double, yet it lies beyond the range of
  // the float it must become.
  for (const char* bad : {R"({"x":1,"y":2})", R"({"x":1,"y":"2","z":3})", "[1,2,3]", "null",
                          R"({"x":1e300,"y":0,"z":0})"}) {
    EXPECT_FALSE(JsonToVector3(ParseJson(bad))) << bad;
  }
}

TEST(RoomJsonTest, DiscListsAreReadInOrderAndRefusedWhole) {
  auto discs = JsonToDiscPositions(ParseJson(
      R"([{"position":{"x":1,"y":0,"z":2},"isPotted":false},
          {"position":{"x":-3,"y":0,"z":4},"isPotted":true}])"));
  ASSERT_TRUE(discs);
  ASSERT_EQ(discs->size(), 2u);
  EXPECT_EQ((*discs)[1].Position, engine::Vec3(-3, 0, 4));
  EXPECT_TRUE((*discs)[1].isPotted);
  // An empty list is a valid result with no discs, distinct from a refusal.
  EXPECT_TRUE(JsonToDiscPositions(ParseJson("[]")));

  // The last text starts with a valid disc; the stray 7 after it still refuses the whole list.
  for (const char* bad : {R"({"position":{"x":1,"y":0,"z":2},"isPotted":false})",
                          R"([{"position":{"x":1,"y":0,"z":2}}])", R"([{"isPotted":true}])",
                          R"([{"position":{"x":1,"y":0,"z":2},"isPotted":true}, 7])"}) {
    EXPECT_FALSE(JsonToDiscPositions(ParseJson(bad))) << bad;
  }
}

// The board's raw positions survive the trip through JSON text: the receiver gets the same
// raw values that the sender's own transport rounding gives.
TEST(RoomJsonTest, BoardPositionsTravelAsRawFloatsThroughText) {
  TestWorld world;
  auto& a = world.Add(physics::DiscType::White, 1.5f, -2.25f);
  auto& b = world.Add(physics::DiscType::Black, 0.1f, 3.3f);
  b.SetPosition(FixVector3::FromRaw(123456789012345, 0, -987654321));
  b.SetIsPotted(true);

  std::vector<DiscPositionAndPotStatus> sent = DiscPositions(*world.world);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Position, a.Position().ToVector3Raw());
  EXPECT_FALSE(sent[0].isPotted);
  EXPECT_TRUE(sent[1].isPotted);

  auto received = JsonToDiscPositions(ParseJson(DiscPositionsToJson(sent).dump()));
  ASSERT_TRUE(received);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // The expected value comes from the float already rounded for sending, not from the disc's own
    // raw value, so the check allows that one rounding and no further loss in the text.
    const FixVector3 expected = FixVector3::FromRaw(sent[i].Position);
    EXPECT_EQ(FixVector3::FromRaw((*received)[i].Position), expected) << i;
  }
  // Small raw values pass exactly; the large one is rounded to 24 significant bits.
  EXPECT_EQ(FixVector3::FromRaw((*received)[1].Position).z.RawValue(), -987654336);
}

// A valid room that each refusal case below spoils in one place. Player a has only an id, which
// shows that a player's score may be left out.
constexpr const char* kRoom = R"({
  "id": "room-7", "isClosed": false, "turnIndex": 1, "turnIndices": ["a", "b"],
  "players": [{"id": "a"}, {"id": "b", "score": 3}],
  "data": [{"position": {"x": 0, "y": 0, "z": 0}, "isPotted": false}],
  "gameMode": 0})";

TEST(RoomJsonTest, ARoomObjectWithEveryRequiredFieldIsRead) {
  std::string error;
  auto room = ParseRoomObject(ParseJson(kRoom), &error);
  ASSERT_TRUE(room) << error;
  EXPECT_EQ(room->id, "room-7");
  EXPECT_EQ(room->turnIndex, 1);
  EXPECT_EQ(room->turnIndices, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(room->players.size(), 2u);
  EXPECT_EQ(room->players[1].score, 3);
  EXPECT_FALSE(room->players[0].score);
  EXPECT_EQ(room->data.size(), 1u);
}

TEST(RoomJsonTest, ARoomObjectMissingOrMistypingARequiredFieldIsRefused) {
  struct Case {
    const char* pointer;  // the field to change
    Json value;           // null: remove it
    const char* error;
  };
  const Case cases[] = {
      {"/id", nullptr, "id"},
      {"/id", 5, "id"},
      {"/isClosed", nullptr, "isClosed"},
      {"/turnIndex", nullptr, "turnIndex"},
      {"/turnIndex", "1", "turnIndex"},
      {"/turnIndices", nullptr, "turnIndices"},
      {"/turnIndices", Json::array({"a", 2}), "turnIndices"},
      {"/players", nullptr, "players"},
      {"/players", Json::object(), "players"},
      {"/players/1/id", nullptr, "players[1].id"},
      {"/players/0", "a", "players[0].id"},
      {"/data", nullptr, "data"},
      {"/data/0/isPotted", nullptr, "data"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, so that changes do not add up.
    Json room = ParseJson(kRoom);
    Json::json_pointer pointer(c.pointer);
    if (c.value.is_null()) {
      // Erasing goes through the parent: for /players/1/id the parent is /players/1 and the key is
      // id; for /id the parent is the whole room. The parent must be an object, as the erase is by
      // key.
      room[pointer.parent_pointer()].erase(pointer.back());
    } else {
      room[pointer] = c.value;
    }
    std::string error;
    EXPECT_FALSE(ParseRoomObject(room, &error)) << c.pointer;
    // Tests for a prefix, so the message may say more after the field's path.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.pointer << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(ParseRoomObject(ParseJson("[]"), &error));
}

// The top two bits of the stored number mark the kind of time and the lower 62 count ticks of 100
// ns since year 1. The epoch is 621355968000000000 ticks; with bit 63 set, that reads as
// 621355968000000000 - 2^63.
TEST(RoomTimeTest, StoredTimesAreInstantsMarkedLocal) {
  // The Unix epoch: its ticks with the local-time bit set, as a signed number.
  EXPECT_EQ(RoomLastTimeText(WallClock::time_point()), "-8602016068854775808");
  const auto t = WallClock::time_point(std::chrono::milliseconds(1'766'400'000'123));
  EXPECT_EQ(ParseRoomLastTime(RoomLastTimeText(t)), t);
  // A value marked as universal time means the same instant.
  const std::int64_t utc = (ToDateTimeBinary(t) & 0x3FFF'FFFF'FFFF'FFFFll) | (1ll << 62);
  EXPECT_EQ(FromDateTimeBinary(utc), t);

  // The whole text must be a number, without a leading space or trailing letters, and fit 64
  // signed bits. 5 has neither mark bit set, and -4611686018427387904 is -2^62, with both set and
  // no ticks.
  for (const char* bad :
       {"", "abc", "12x", " 1", "5", "99999999999999999999", "-4611686018427387904"}) {
    EXPECT_FALSE(ParseRoomLastTime(bad)) << bad;
  }
}

}  // namespace
}  // namespace online
