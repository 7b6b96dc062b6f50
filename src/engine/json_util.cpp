/*
 * Parses JSON text and converts JSON values to and from C++ types; failed parses and conversions
 * come back as empty optionals. ParseWithDepthLimit scans the raw text for nesting, then hands it
 * to Parse, which builds the value and, if that fails, runs a second pass just to locate the
 * error. The As functions check the type and range of one value, and the Get functions find a
 * member and pass it to the matching As function. No state is kept between calls.
 */
#include "engine/json_util.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::json {
namespace {

// Records only where parsing stopped. Used on the failure path to describe the error
// without quoting the input.
class ErrorLocator : public nlohmann::json_sax<Json> {
 public:
  std::size_t position = 0;

  // Returning true tells the parser to go on; the values themselves are dropped.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // The token and exception arguments can contain pieces of the input, so they are ignored.
  // Returning false ends the parse.
  bool parse_error(std::size_t pos, const std::string&, const Json::exception&) override {
    position = pos;
    return false;
  }
};

// "line L, column C" of the byte at `stop`.
std::string Position(std::string_view text, std::size_t stop) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < stop && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

std::string DescribeError(std::string_view text) {
  ErrorLocator locator;
  Json::sax_parse(text.begin(), text.end(), &locator);
  // The parser counts a position one past the character it stopped at.
  std::size_t stop = locator.position > 0 ? locator.position - 1 : 0;
  // Reading past the last byte also counts as a step, so for "[1," the parser reports 4, stop
  // becomes 3, and that equals the size: the text ended too early.
  const char* what = stop >= text.size() ? "unexpected end of text" : "syntax error";
  return fmt::format("{}: {}", Position(text, stop), what);
}

// The offset of the first bracket that opens level `maxDepth` + 1, or npos when the text
// nests no deeper. Brackets inside strings do not count; the text need not be valid JSON
// (the parser judges that afterwards).
std::size_t FindTooDeep(std::string_view text, int maxDepth) {
  // A plain loop with a counter, so deep input costs no stack here. With maxDepth 2, "[[[" raises
  // depth to 3 at offset 2, which is returned. Bracket kinds are not matched against each other.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Without this skip, the quote in \" would end the string early and later brackets inside
        // it would be counted. If the backslash is the last byte, the loop condition ends the
        // scan.
        ++i;  // the escaped character, a quote included
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth > 0 test keeps stray closing brackets from driving the count negative, which
      // would let later brackets nest deeper than the limit.
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
  // With exceptions off, malformed text yields a discarded value, which must be tested for before
  // use. The nullptr means no parser callback.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    if (error) *error = DescribeError(text);
    return std::nullopt;
  }
  return value;
}

std::optional<Json> ParseWithDepthLimit(std::string_view text, int maxDepth, std::string* error) {
  // The scan has to come before Parse, so that nothing is built from text that is too deep. Text
  // that is both too deep and malformed reports the depth.
  if (std::size_t deep = FindTooDeep(text, maxDepth); deep != std::string_view::npos) {
    if (error)
      *error = fmt::format("{}: nested deeper than {} levels", Position(text, deep), maxDepth);
    return std::nullopt;
  }
  return Parse(text, error);
}

std::string Dump(const Json& value, bool pretty) {
  // An indent of -1 selects the single-line form, and false leaves non-ASCII characters unescaped.
  return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string DumpOneMemberPerLine(const Json& value) {
  // An empty object leaves here as "{}"; the loop below would give braces on two lines.
  if (!value.is_object() || value.empty()) return Dump(value);
  std::string text = "{";
  // The first member follows a bare newline and later ones a comma and newline, so no trailing
  // comma appears. {"a":1,"b":[2]} becomes the lines {, "a": 1, then "b": [2] and }, with members
  // indented by two spaces.
  const char* separator = "\n  ";
  for (const auto& [key, member] : value.items()) {
    text += separator;
    // Dumping the key as a JSON string adds its quotes and escapes.
    text += Dump(Json(key));
    text += ": ";
    text += Dump(member);
    separator = ",\n  ";
  }
  text += "\n}";
  return text;
}

std::optional<float> AsFloat(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Integers are accepted too. The range is checked in double, before narrowing: 1e39 is finite
  // here but above the largest float, about 3.4e38, so it is refused.
  double d = value.get<double>();
  // Converting a double beyond the float range is undefined; such a value is malformed.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> AsInt(const Json& value) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  // Unsigned values must be tested first, because is_number_integer() is true for them as well.
  // Read as signed, 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    std::uint64_t u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    std::int64_t i = value.get<std::int64_t>();
    if (i < kMin || i > kMax) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    // Truncation comes before the range check, so 2147483647.5 is accepted as 2147483647, while
    // 2147483648.0 is refused. Both int limits are exact in a double.
    double d = std::trunc(value.get<double>());
    if (!std::isfinite(d) || d < static_cast<double>(kMin) || d > static_cast<double>(kMax))
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<bool> AsBool(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::string> AsString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<Vec2> AsVec2(const Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto x = AsFloat(value[0]), y = AsFloat(value[1]);
  // One bad component rejects the whole vector; no partial result is returned.
  if (!x || !y) return std::nullopt;
  return Vec2(*x, *y);
}

std::optional<Vec3> AsVec3(const Json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  auto x = AsFloat(value[0]), y = AsFloat(value[1]), z = AsFloat(value[2]);
  if (!x || !y || !z) return std::nullopt;
  return Vec3(*x, *y, *z);
}

// The pointer refers into `object`, so it must not outlive it or be kept across changes to it. A
// member holding null is still found: the result then points to a null value.
const Json* Find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

namespace {
// The return type is whatever optional `convert` yields, so a missing member and a failed
// conversion look the same to the caller.
template <typename Convert>
auto GetField(const Json& object, std::string_view key, Convert convert)
    -> decltype(convert(object)) {
  const Json* field = Find(object, key);
  if (field == nullptr) return std::nullopt;
  return convert(*field);
}
}  // namespace

std::optional<float> GetFloat(const Json& o, std::string_view key) {
  return GetField(o, key, AsFloat);
}
std::optional<int> GetInt(const Json& o, std::string_view key) {
  return GetField(o, key, AsInt);
}
std::optional<bool> GetBool(const Json& o, std::string_view key) {
  return GetField(o, key, AsBool);
}
std::optional<std::string> GetString(const Json& o, std::string_view key) {
  return GetField(o, key, AsString);
}
std::optional<Vec2> GetVec2(const Json& o, std::string_view key) {
  return GetField(o, key, AsVec2);
}
std::optional<Vec3> GetVec3(const Json& o, std::string_view key) {
  return GetField(o, key, AsVec3);
}

// Components are stored as doubles, so 0.1f is written as 0.10000000149011612 and narrows back to
// the same float. A NaN or infinity is dumped as null, which AsVec2 then refuses.
Json ToJson(Vec2 v) {
  return Json::array({v.x, v.y});
}
Json ToJson(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

}  // namespace engine::json
