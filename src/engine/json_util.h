// Reading and writing JSON (nlohmann::json) without exceptions, for text that may be
// malformed: files the player can edit, assets, and messages from the network.
//
// Numbers are the game's single-precision values: floats are read as `float`; an int field
// accepts an integer, or a float with an integral part inside the int range (some writers
// emit 3000.0 for 3000), truncated toward zero. A field of the wrong type reads as missing.
// Vectors are JSON arrays of numbers: Vec2 [x, y], Vec3 [x, y, z].
// Threads: any; nothing here holds state.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine::json {

using Json = nlohmann::json;

/// Parses `text`. On malformed text returns nullopt and, if given, sets `error` to where
/// the text broke ("line 3, column 7: syntax error"). The error never quotes the text, so it
/// may be logged even when the text holds a secret.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

/// Parse, refusing text whose arrays and objects nest deeper than `maxDepth` levels (a
/// top-level object is one level) before anything is built. Writing a value back is
/// recursive, so a file that is read, changed and rewritten needs such a bound.
std::optional<Json> ParseWithDepthLimit(std::string_view text, int maxDepth,
                                        std::string* error = nullptr);

/// Serialises `value` (indented with two spaces when `pretty`). Strings that are not valid
/// UTF-8 are written with U+FFFD in place of the bad bytes instead of failing.
std::string Dump(const Json& value, bool pretty = false);

/// An object with one member per line and each member's value compact: as readable as the
/// pretty form for flat objects, and never larger than a compact dump by more than a few
/// characters per member however deeply the values nest (the pretty form grows with the
/// square of the depth). Other values are dumped compact.
std::string DumpOneMemberPerLine(const Json& value);

// Conversions of one value; nullopt when the value has another type or does not fit.
std::optional<float> AsFloat(const Json& value);
std::optional<int> AsInt(const Json& value);
std::optional<bool> AsBool(const Json& value);
std::optional<std::string> AsString(const Json& value);
std::optional<Vec2> AsVec2(const Json& value);
std::optional<Vec3> AsVec3(const Json& value);

/// The member `key` of `object`, or nullptr when `object` is not an object or lacks it.
const Json* Find(const Json& object, std::string_view key);

// Fields of an object; nullopt when missing or of another type.
std::optional<float> GetFloat(const Json& object, std::string_view key);
std::optional<int> GetInt(const Json& object, std::string_view key);
std::optional<bool> GetBool(const Json& object, std::string_view key);
std::optional<std::string> GetString(const Json& object, std::string_view key);
std::optional<Vec2> GetVec2(const Json& object, std::string_view key);
std::optional<Vec3> GetVec3(const Json& object, std::string_view key);

// Fields with a fallback; pass the current value to leave state unchanged when a field is
// missing or malformed: `x = ReadFloat(message, "x", x);`.
inline float ReadFloat(const Json& object, std::string_view key, float fallback) {
  return GetFloat(object, key).value_or(fallback);
}
inline int ReadInt(const Json& object, std::string_view key, int fallback) {
  return GetInt(object, key).value_or(fallback);
}
inline bool ReadBool(const Json& object, std::string_view key, bool fallback) {
  return GetBool(object, key).value_or(fallback);
}
inline std::string ReadString(const Json& object, std::string_view key, std::string fallback) {
  return GetString(object, key).value_or(std::move(fallback));
}
inline Vec2 ReadVec2(const Json& object, std::string_view key, Vec2 fallback) {
  return GetVec2(object, key).value_or(fallback);
}
inline Vec3 ReadVec3(const Json& object, std::string_view key, Vec3 fallback) {
  return GetVec3(object, key).value_or(fallback);
}

/// Vectors as arrays, the form AsVec2/AsVec3 read.
Json ToJson(Vec2 v);
Json ToJson(Vec3 v);

}  // namespace engine::json
