#include "physics/json_reader.h"

#include <cmath>
#include <limits>

namespace physics {

using nlohmann::json;

std::string JsonReader::Join(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

std::string JsonReader::Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

bool JsonReader::Fail(const std::string& path, const std::string& message) {
  if (error_.empty()) error_ = path + ": " + message;
  return false;
}

const json* JsonReader::Member(const json& parent, const std::string& path, const char* key) {
  if (!parent.is_object()) {
    Fail(path.empty() ? "(top)" : path, "expected an object");
    return nullptr;
  }
  auto it = parent.find(key);
  if (it == parent.end()) {
    Fail(Join(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

namespace {

// A JSON number as a finite float; false for anything else.
bool ToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

// A JSON integer that fits in 64 signed bits; fractions and floats are refused, because
// raw fixed-point values must arrive exactly.
bool ToInt64(const json& v, std::int64_t& out) {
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
  if (!v->is_boolean()) return Fail(Join(path, key), "expected true or false");
  out = v->get<bool>();
  return true;
}

bool JsonReader::String(const json& parent, const std::string& path, const char* key,
                        std::string& out) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  if (!v->is_string()) return Fail(Join(path, key), "expected a string");
  out = v->get<std::string>();
  return true;
}

bool JsonReader::FloatArray(const json& parent, const std::string& path, const char* key,
                            float* out, std::size_t count) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  const std::string where = Join(path, key);
  const std::string expected = "expected an array of " + std::to_string(count) + " numbers";
  if (!v->is_array() || v->size() != count) return Fail(where, expected);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ToFloat((*v)[i], out[i])) return Fail(where, expected);
  }
  return true;
}

bool JsonReader::Int64Array(const json& parent, const std::string& path, const char* key,
                            std::int64_t* out, std::size_t count) {
  const json* v = Member(parent, path, key);
  if (v == nullptr) return false;
  const std::string where = Join(path, key);
  const std::string expected = "expected an array of " + std::to_string(count) + " 64-bit integers";
  if (!v->is_array() || v->size() != count) return Fail(where, expected);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ToInt64((*v)[i], out[i])) return Fail(where, expected);
  }
  return true;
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
