/*
 * Looks up required members in a parsed JSON tree and turns the first problem into one recorded
 * message. The typed reads all start at Member, which deals with a parent that is not an object
 * and with an absent key, then check the value's own type and report through Fail. Each failure
 * leaves the reader in its error state, so a caller may chain reads and look at the outcome once.
 * A single-value read writes its output only on success.
 */
#include "physics/json_reader.h"

#include <limits>
#include <utility>

#include "engine/json_util.h"

namespace physics {

using nlohmann::json;

// The dot goes only between two parts: "bodies[3]" and "position" give "bodies[3].position", while
// a top-level key stands alone.
std::string JsonReader::Join(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

std::string JsonReader::Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::optional<json> JsonReader::Parse(const std::string& text) {
  std::string where;
  std::optional<json> root = engine::json::Parse(text, &where);
  // The empty path records the message without a prefix, since the text as a whole is at fault.
  if (!root) Fail("", "not valid JSON (" + where + ")");
  return root;
}

// The result is always false, so a read can report and give up in one return statement. Later
// messages are dropped, as they may merely follow from the first.
bool JsonReader::Fail(const std::string& path, const std::string& message) {
  if (error_.empty()) error_ = path.empty() ? message : path + ": " + message;
  return false;
}

const json* JsonReader::Member(const json& parent, const std::string& path, const char* key) {
  // The lookup below runs only on an object. "(top)" stands in for an empty path, which would
  // leave the message without a place.
  if (!parent.is_object()) {
    Fail(path.empty() ? "(top)" : path, "expected an object");
    return nullptr;
  }
  const json* member = engine::json::Find(parent, key);
  if (member == nullptr) Fail(Join(path, key), "missing");
  return member;
}

namespace {

// A JSON number as a finite float; false for anything else.
bool ToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The range is checked in double, because casting a value beyond float's range is undefined
  // behaviour. So 1e39 is refused although it is a valid JSON number.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

// A JSON integer that fits in 64 signed bits; fractions and floats are refused, because
// raw fixed-point values must arrive exactly.
bool ToInt64(const json& v, std::int64_t& out) {
  // This test must come first: is_number_integer is true for unsigned values too, and the parser
  // stores non-negative integers as unsigned. 9223372036854775808 (2^63) is thus refused instead
  // of wrapping to a negative value.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return true;
  }
  return false;
}

}  // namespace

bool JsonReader::Float(const json& parent, const std::string& path, const char* key, float& out) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  if (!ToFloat(*v, out)) return Fail(Join(path, key), "expected a number");
  return true;
}

bool JsonReader::Int64(const json& parent, const std::string& path, const char* key,
                       std::int64_t& out) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  if (!ToInt64(*v, out)) return Fail(Join(path, key), "expected a 64-bit integer");
  return true;
}

bool JsonReader::Bool(const json& parent, const std::string& path, const char* key, bool& out) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  const std::optional<bool> b = engine::json::AsBool(*v);
  if (!b) return Fail(Join(path, key), "expected true or false");
  out = *b;
  return true;
}

bool JsonReader::String(const json& parent, const std::string& path, const char* key,
                        std::string& out) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  std::optional<std::string> text = engine::json::AsString(*v);
  if (!text) return Fail(Join(path, key), "expected a string");
  out = std::move(*text);
  return true;
}

// An array of exactly `count` values, each read by `convert`; `what` names them in errors.
template <typename T, typename Convert>
bool JsonReader::ReadArray(const json& parent, const std::string& path, const char* key, T* out,
                           std::size_t count, const char* what, Convert convert) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  const std::string where = Join(path, key);
  const std::string expected = "expected an array of " + std::to_string(count) + " " + what;
  // The length is compared before anything is written, so `out` needs room for exactly `count`
  // values.
  if (!v->is_array() || v->size() != count) return Fail(where, expected);
  for (std::size_t i = 0; i < count; ++i) {
    // Elements before the bad one are already in `out` by now, so its contents mean nothing after
    // a false return.
    if (!convert((*v)[i], out[i])) return Fail(where, expected);
  }
  return true;
}

bool JsonReader::FloatArray(const json& parent, const std::string& path, const char* key,
                            float* out, std::size_t count) {
  return ReadArray(parent, path, key, out, count, "numbers", ToFloat);
}

bool JsonReader::Int64Array(const json& parent, const std::string& path, const char* key,
                            std::int64_t* out, std::size_t count) {
  return ReadArray(parent, path, key, out, count, "64-bit integers", ToInt64);
}

const json* JsonReader::Array(const json& parent, const std::string& path, const char* key) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return nullptr;
  if (!v->is_array()) {
    Fail(Join(path, key), "expected an array");
    return nullptr;
  }
  return v;
}

const json* JsonReader::Object(const json& parent, const std::string& path, const char* key) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return nullptr;
  if (!v->is_object()) {
    Fail(Join(path, key), "expected an object");
    return nullptr;
  }
  return v;
}

}  // namespace physics
