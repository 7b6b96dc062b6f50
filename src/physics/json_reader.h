// JsonReader: reads required values out of untrusted JSON without exceptions. Each read
// returns false and records the first problem, with the path of the offending value
// ("bodies[3].position: expected an array of 2 numbers"), so a caller can check once at
// the end and log one clear line. Numbers are read as single precision, as every value
// of the game's files is.
// Builds on the engine's JSON helpers (engine/json_util.h) for parsing and single values;
// adds the paths in messages and exact 64-bit integers for raw fixed-point values.
// Dependencies: engine/json_util.h, nlohmann::json. Threads: any (one reader per thread).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace physics {

class JsonReader {
 public:
  /// Parses `text`; malformed text records "not valid JSON (line L, column C: ...)".
  std::optional<nlohmann::json> Parse(const std::string& text);
  /// The member `key` of object `parent`, or null (and an error) when it is missing.
  const nlohmann::json* Member(const nlohmann::json& parent, const std::string& path,
                               const char* key);
  bool Float(const nlohmann::json& parent, const std::string& path, const char* key, float& out);
  bool Int64(const nlohmann::json& parent, const std::string& path, const char* key,
             std::int64_t& out);
  bool Bool(const nlohmann::json& parent, const std::string& path, const char* key, bool& out);
  bool String(const nlohmann::json& parent, const std::string& path, const char* key,
              std::string& out);
  /// An array of exactly `count` numbers, read as floats.
  bool FloatArray(const nlohmann::json& parent, const std::string& path, const char* key,
                  float* out, std::size_t count);
  /// An array of exactly `count` integers (64-bit).
  bool Int64Array(const nlohmann::json& parent, const std::string& path, const char* key,
                  std::int64_t* out, std::size_t count);
  const nlohmann::json* Array(const nlohmann::json& parent, const std::string& path,
                              const char* key);
  const nlohmann::json* Object(const nlohmann::json& parent, const std::string& path,
                               const char* key);

  /// Records a problem found by the caller (the first one is kept).
  bool Fail(const std::string& path, const std::string& message);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  static std::string Join(const std::string& path, const char* key);
  static std::string Index(const std::string& path, std::size_t i);

 private:
  template <typename T, typename Convert>
  bool ReadArray(const nlohmann::json& parent, const std::string& path, const char* key, T* out,
                 std::size_t count, const char* what, Convert convert);

  std::string error_;
};

}  // namespace physics
