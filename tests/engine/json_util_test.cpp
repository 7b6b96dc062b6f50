#include "engine/json_util.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine::json {
namespace {

TEST(JsonParse, MalformedTextIsReportedByPositionWithoutQuotingIt) {
  struct Case {
    std::string text;
    std::string where;  // expected start of the error
  };
  const Case cases[] = {
      {"", "line 1, column 1: unexpected end"},
      {"{\"password\": \"hunter2", "line 1, column 22: unexpected end"},
      {"{\n  \"a\": 1,\n  \"b\": tru3\n}", "line 3, column 11: syntax error"},
      {"[1, 2,]", "line 1, column 7: syntax error"},
      {"{\"a\": 1} trailing-secret", "line 1, column 12: syntax error"},
      {"{\"bad\": \"\xff\xfe\"}", "line 1, column 10: syntax error"},  // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Parse(c.text, &error).has_value());
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos);
    EXPECT_EQ(error.find("secret"), std::string::npos);
    EXPECT_EQ(error.find("tru3"), std::string::npos);
  }
  std::optional<Json> ok = Parse(" {\"a\": [1, 2.5, \"x\"]} ");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ((*ok)["a"][2], "x");
}

TEST(JsonFields, NumbersAreSinglePrecisionAndWrongTypesReadAsMissing) {
  Json o = *Parse(R"({
    "i": 3000, "neg": -7, "f": 0.1, "whole": 3000.0, "frac": 3000.7, "negfrac": -1.5,
    "big": 10000000000, "u": 4294967295, "huge": 1e39, "s": "12", "b": true, "n": null
  })");
  // Floats come back as the nearest float, not as a rounded double.
  EXPECT_EQ(GetFloat(o, "f"), 0.1f);
  EXPECT_EQ(GetFloat(o, "i"), 3000.0f);
  EXPECT_EQ(GetFloat(o, "huge"), std::nullopt);  // beyond the float range
  EXPECT_EQ(GetFloat(o, "s"), std::nullopt);
  EXPECT_EQ(GetFloat(o, "b"), std::nullopt);

  EXPECT_EQ(GetInt(o, "i"), 3000);
  EXPECT_EQ(GetInt(o, "neg"), -7);
  EXPECT_EQ(GetInt(o, "whole"), 3000);
  EXPECT_EQ(GetInt(o, "frac"), 3000);  // truncated toward zero
  EXPECT_EQ(GetInt(o, "negfrac"), -1);
  EXPECT_EQ(GetInt(o, "big"), std::nullopt);  // does not fit an int
  EXPECT_EQ(GetInt(o, "u"), std::nullopt);
  EXPECT_EQ(GetInt(o, "s"), std::nullopt);  // text is not a number
  EXPECT_EQ(GetInt(o, "n"), std::nullopt);

  EXPECT_EQ(GetBool(o, "b"), true);
  EXPECT_EQ(GetBool(o, "i"), std::nullopt);
  EXPECT_EQ(GetString(o, "s"), "12");
  EXPECT_EQ(GetString(o, "i"), std::nullopt);

  // Fallbacks: missing, wrong type, and a container that is not an object at all.
  EXPECT_EQ(ReadInt(o, "missing", 5), 5);
  EXPECT_EQ(ReadString(o, "b", "keep"), "keep");
  EXPECT_EQ(ReadFloat(Json::array({1, 2}), "f", 2.5f), 2.5f);
  EXPECT_EQ(ReadBool(Json("text"), "b", true), true);
}

TEST(JsonFields, VectorsAreArraysOfNumbers) {
  Json o = *Parse(R"({
    "v2": [1, -2.5], "v3": [0.1, 2, 3], "short": [1, 2], "long": [1, 2, 3, 4],
    "text": [1, "2", 3], "object": {"x": 1, "y": 2, "z": 3}, "huge": [1, 1e39, 0]
  })");
  EXPECT_EQ(GetVec2(o, "v2"), Vec2(1, -2.5f));
  EXPECT_EQ(GetVec3(o, "v3"), Vec3(0.1f, 2, 3));
  EXPECT_EQ(GetVec3(o, "short"), std::nullopt);
  EXPECT_EQ(GetVec3(o, "long"), std::nullopt);
  EXPECT_EQ(GetVec2(o, "v3"), std::nullopt);
  EXPECT_EQ(GetVec3(o, "text"), std::nullopt);
  EXPECT_EQ(GetVec3(o, "object"), std::nullopt);
  EXPECT_EQ(GetVec3(o, "huge"), std::nullopt);
  EXPECT_EQ(ReadVec3(o, "missing", Vec3(7, 8, 9)), Vec3(7, 8, 9));

  // What ToJson writes, AsVec reads back bit for bit.
  Vec3 v(0.1f, -1e-7f, 12345.678f);
  EXPECT_EQ(AsVec3(*Parse(Dump(ToJson(v)))), v);
  EXPECT_EQ(AsVec2(*Parse(Dump(ToJson(Vec2(0.3f, -0.7f))))), Vec2(0.3f, -0.7f));
}

TEST(JsonDump, InvalidUtf8IsReplacedInsteadOfThrowing) {
  Json o = {{"name", std::string("ab\xff"
                                 "cd")}};
  std::string text;
  EXPECT_NO_THROW(text = Dump(o));
  std::optional<Json> back = Parse(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((*back)["name"],
            "ab\xEF\xBF\xBD"
            "cd");
}

TEST(JsonParse, DepthLimitCountsOnlyBracketsOutsideStrings) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {R"({"a": [1, {"b": 2}]})", true},        // three levels
      {R"({"a": [1, {"b": [2]}]})", false},     // four
      {R"([[[]], [[]], [[]]])", true},          // siblings do not add up
      {R"({"a": "[[[[{{{{"})", true},           // brackets in a string
      {R"({"a": "\"[[[[", "b": 1})", true},     // ...after an escaped quote
      {R"({"a": "\\", "b": [[[1]]]})", false},  // an escaped backslash ends no string
      {R"({"a": [[[)", false},                  // too deep before it is cut off
      {R"({"a": [)", false},                    // shallow but malformed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(json::ParseWithDepthLimit(c.text, 3, &error).has_value(), c.accepted) << error;
    EXPECT_EQ(error.empty(), c.accepted);
  }
  std::string error;
  const std::string deep = "{\"secret-key\":\n" + std::string(500, '[');
  EXPECT_FALSE(json::ParseWithDepthLimit(deep, 64, &error));
  EXPECT_EQ(error, "line 2, column 64: nested deeper than 64 levels");
}

TEST(JsonDump, OneMemberPerLineIsThePrettyFormForFlatObjects) {
  // Files written before keep their exact bytes when nothing in them nests.
  const json::Json flat = json::Json::parse(R"({"uid": "u-1", "gold": 10, "x": 1.5, "n": null})");
  EXPECT_EQ(json::DumpOneMemberPerLine(flat), json::Dump(flat, /*pretty=*/true));
  EXPECT_EQ(json::DumpOneMemberPerLine(json::Json::object()), "{}");
  const json::Json nested = json::Json::parse(R"({"a": [[1, 2], {"b": [3]}], "c": 1})");
  EXPECT_EQ(json::DumpOneMemberPerLine(nested), "{\n  \"a\": [[1,2],{\"b\":[3]}],\n  \"c\": 1\n}");
  EXPECT_EQ(json::Parse(json::DumpOneMemberPerLine(nested)), nested);
}

}  // namespace
}  // namespace engine::json
