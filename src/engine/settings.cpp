/*
 * Keeps one JSON object of settings, filled from a defaults file and then changed value by value.
 * The defaults fix the keys and their types: a later value is looked up by key, brought to the
 * type already held and checked by RuleProblem before it replaces the old one. Values from a
 * profile file pass through Conform, command-line text through FromText. Rejected values are
 * logged and leave the object as it was. Getters convert on each read, and a file-level pointer
 * set on construction gives access to the current object.
 */
#include "engine/settings.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/rsa_key_xml.h"

namespace engine {
namespace {

constexpr const char* kTag = "settings";

// The registration of the current settings; set by the constructor, cleared by the destructor.
Settings* g_instance = nullptr;

const char* KindName(const json::Json& value) {
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "true or false";
  // Must come before is_number, which is also true for integers.
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "a number";
  return value.type_name();
}

// `value` in the type of `reference` (the shipped default), or nullopt when it has another.
std::optional<json::Json> Conform(const json::Json& reference, const json::Json& value) {
  if (reference.is_number_integer()) {
    std::optional<int> i = json::AsInt(value);
    // 3000.0 is a whole number; 3000.5 is not.
    if (!i || (value.is_number_float() && value.get<double>() != std::trunc(value.get<double>())))
      return std::nullopt;
    return json::Json(*i);
  }
  if (reference.is_number()) {
    std::optional<float> f = json::AsFloat(value);
    if (!f) return std::nullopt;
    return json::Json(*f);
  }
  // Numeric defaults have returned above. What is left must match in JSON type, but the contents
  // of an array or object are not compared.
  if (reference.type() != value.type()) return std::nullopt;
  return value;
}

// A command-line text in the type of `reference`.
std::optional<json::Json> FromText(const json::Json& reference, const std::string& text) {
  // Taken as it stands, without JSON quotes: the text 123 for a string setting becomes the string
  // "123".
  if (reference.is_string()) return json::Json(text);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (reference.is_boolean()) {
    // Just these four spellings count as booleans; "True" or "yes" is refused.
    if (text == "true" || text == "1") return json::Json(true);
    if (text == "false" || text == "0") return json::Json(false);
    return std::nullopt;
  }
  if (reference.is_number_integer()) {
    int i = 0;
    auto [end, ec] = std::from_chars(first, last, i);
    // from_chars stops at the first character it cannot use, so "3000x" parses as 3000 with `end`
    // before `last` and is refused here. A number too large for int sets `ec`.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    return json::Json(i);
  }
  if (reference.is_number()) {
    float f = 0;
    auto [end, ec] = std::from_chars(first, last, f);
    // from_chars also accepts "inf" and "nan", which JSON cannot hold, so they are refused
    // separately.
    if (ec != std::errc() || end != last || text.empty() || !std::isfinite(f)) return std::nullopt;
    return json::Json(f);
  }
  // Settings of the remaining types, such as arrays and objects, are written as JSON on the
  // command line.
  std::optional<json::Json> parsed = json::Parse(text);
  if (!parsed) return std::nullopt;
  return Conform(reference, *parsed);
}

// Ranges and forms that a setting's type alone does not say; empty when `value` is fine.
std::string RuleProblem(std::string_view key, const json::Json& value) {
  if (key == "gameServerPort") {
    std::optional<int> port = json::AsInt(value);
    // 1 and 65535 pass; 0 and 65536 are refused.
    if (port && (*port < 1 || *port > 65535)) return "a TCP port from 1 to 65535";
  } else if (key == "backendBaseUrl") {
    // Empty means the game runs its own servers (the embedded default).
    if (value.is_string() && !value.get<std::string>().empty() &&
        !value.get<std::string>().ends_with('/'))
      return "empty or an address ending in \"/\" (endpoint names are appended to it)";
  } else if (key == "graphApiHost") {
    if (value.is_string() && value.get<std::string>().ends_with('/'))
      return "an address without a trailing \"/\"";
  } else if (key == "backendRsaPublicKey") {
    // Empty means no backend is configured; the handshake then reports it.
    if (value.is_string() && !value.get<std::string>().empty() &&
        !ParseRsaKeyXml(value.get<std::string>()))
      return "empty or an RSA public key in XML form "
             "(<RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent></RSAKeyValue>)";
  }
  return {};
}

// The value of the command-line pair `key`=`text`, checked against the known settings
// `values`; nullopt with `problem` (naming the key, never the value) when it is unusable.
std::optional<json::Json> OverrideValue(const json::Json& values, const std::string& key,
                                        const std::string& text, std::string* problem) {
  const json::Json* reference = json::Find(values, key);
  if (reference == nullptr) {
    *problem = fmt::format("unknown setting '{}'", key);
    return std::nullopt;
  }
  std::optional<json::Json> value = FromText(*reference, text);
  if (!value) {
    *problem = fmt::format("setting '{}' must be {}", key, KindName(*reference));
    return std::nullopt;
  }
  if (std::string rule = RuleProblem(key, *value); !rule.empty()) {
    *problem = fmt::format("setting '{}' must be {}", key, rule);
    return std::nullopt;
  }
  return value;
}

// The JSON object in `file`, or nullopt with `problem` saying what is wrong with it.
std::optional<json::Json> ReadObjectFile(const std::filesystem::path& file, std::string* problem,
                                         bool* missing = nullptr) {
  file_io::ReadResult read = file_io::ReadFile(file);
  // Reported apart from other failures, because a caller may accept an absent file but not an
  // unreadable one.
  if (missing) *missing = read.missing;
  if (!read.contents) {
    *problem = read.missing ? "does not exist" : "cannot be read (" + read.error + ")";
    return std::nullopt;
  }
  std::string error;
  std::optional<json::Json> parsed = json::Parse(*read.contents, &error);
  // `error` describes a parse failure; text that parses to, say, an array gets its own wording
  // instead.
  if (!parsed || !parsed->is_object()) {
    *problem =
        "is not a JSON object (" + (parsed ? std::string("another JSON value") : error) + ")";
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

Settings::Settings() {
  if (g_instance != nullptr) log::Warning(kTag, "a second Settings replaces the current one");
  g_instance = this;
}

Settings::Settings(const std::filesystem::path& defaultsFile,
                   const std::filesystem::path& profileFile, const Overrides& overrides)
    : Settings() {
  // The defaults must be loaded first, since the next two steps accept just the keys already in
  // `values_`. With a port of 3000 here, 4000 in the profile and 5000 on the command line, the
  // result is 5000. If a key is repeated in `overrides`, its last usable pair wins.
  LoadDefaults(defaultsFile);
  LoadOverrideFile(profileFile);
  for (const auto& [key, text] : overrides) ApplyOverride(key, text);
}

Settings::~Settings() {
  // If a newer Settings has taken over the registration, destroying this one must leave it in
  // place.
  if (g_instance == this) g_instance = nullptr;
}

Settings& Settings::Instance() {
  assert(g_instance != nullptr && "no settings exist");
  return *g_instance;
}

bool Settings::HasInstance() {
  return g_instance != nullptr;
}

void Settings::LoadDefaults(const std::filesystem::path& file) {
  std::string problem;
  std::optional<json::Json> object = ReadObjectFile(file, &problem);
  // `values_` stays an empty object, so the overrides that follow are all rejected as unknown
  // settings too.
  if (!object) {
    log::Error(kTag, "{} {}; every setting reads its fallback", file.string(), problem);
    return;
  }
  values_ = std::move(*object);
  log::Debug(kTag, "{} settings from {}", values_.size(), file.string());
}

void Settings::LoadOverrideFile(const std::filesystem::path& file) {
  if (file.empty()) return;
  std::string problem;
  bool missing = false;
  std::optional<json::Json> parsed = ReadObjectFile(file, &problem, &missing);
  // Tested before `parsed`, which is also empty for a missing file and would cause a warning about
  // a normal case.
  if (missing) return;  // no overrides for this profile
  if (!parsed) {
    log::Warning(kTag, "{} {}; its overrides are ignored", file.string(), problem);
    return;
  }
  int applied = 0;
  for (const auto& [key, value] : parsed->items()) {
    const json::Json* reference = Known(key);
    if (reference == nullptr) {
      log::Warning(kTag, "{}: unknown setting '{}' ignored", file.string(), key);
      continue;
    }
    // The reference is the value held now, perhaps already overridden. It still has the default's
    // type, because each write to `values_` after the defaults keeps that type.
    std::optional<json::Json> conformed = Conform(*reference, value);
    // The rule is checked only on a value of the right type. An empty `rule` with no `conformed`
    // therefore means a type error, and the log line below picks its wording by that.
    std::string rule = conformed ? RuleProblem(key, *conformed) : std::string();
    if (!conformed || !rule.empty()) {
      log::Warning(kTag, "{}: setting '{}' must be {}; keeping the previous value", file.string(),
                   key, conformed ? rule.c_str() : KindName(*reference));
      continue;
    }
    // Replaces an existing entry and adds none, as Known has found the key.
    values_[key] = std::move(*conformed);
    ++applied;
  }
  log::Info(kTag, "{} override(s) from {}", applied, file.string());
}

void Settings::ApplyOverride(const std::string& key, const std::string& text) {
  std::string problem;
  std::optional<json::Json> value = OverrideValue(values_, key, text, &problem);
  if (!value) {
    log::Warning(kTag, "--set: {}; keeping the previous value", problem);
    return;
  }
  // OverrideValue has found the key, so this cannot create a new setting.
  values_[key] = std::move(*value);
  log::Info(kTag, "setting '{}' overridden on the command line", key);
}

bool Settings::Set(const std::string& key, const std::string& text) {
  std::string problem;
  std::optional<json::Json> value = OverrideValue(values_, key, text, &problem);
  if (!value) {
    log::Warning(kTag, "{}; keeping the previous value", problem);
    return false;
  }
  values_[key] = std::move(*value);
  return true;
}

std::vector<std::string> Settings::CheckOverrides(const std::filesystem::path& defaultsFile,
                                                  const Overrides& overrides) {
  // Without pairs the defaults file is not read, so a broken one goes unreported here.
  if (overrides.empty()) return {};
  std::string problem;
  std::optional<json::Json> defaults = ReadObjectFile(defaultsFile, &problem);
  if (!defaults)
    return {fmt::format("{} {}, so no --set can be checked", defaultsFile.string(), problem)};
  std::vector<std::string> problems;
  for (const auto& [key, text] : overrides) {
    // `problem` is reused: OverrideValue rewrites it on each failure. Each pair is checked against
    // the shipped defaults alone, so the pairs do not affect one another and every bad one is
    // listed.
    if (!OverrideValue(*defaults, key, text, &problem)) problems.push_back(problem);
  }
  return problems;
}

const json::Json* Settings::Known(std::string_view key) const {
  return json::Find(values_, key);
}

namespace {
// Shared body of the getters. `convert` returns an optional; the fallback is used, with a warning,
// both for an unknown key and for a value that `convert` rejects. The warning names the key and
// leaves out the value.
template <typename T, typename Convert>
T Typed(const json::Json* value, std::string_view key, T fallback, Convert convert,
        const char* kind) {
  if (value == nullptr) {
    log::Warning(kTag, "unknown setting '{}' asked for", key);
    return fallback;
  }
  auto converted = convert(*value);
  if (!converted) {
    log::Warning(kTag, "setting '{}' is not {}", key, kind);
    return fallback;
  }
  return *converted;
}
}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  // T is deduced from the fallback, so the view becomes a std::string first; the result then owns
  // its text and does not point into `values_`.
  return Typed(Known(key), key, std::string(fallback), json::AsString, "a string");
}
int Settings::GetInt(std::string_view key, int fallback) const {
  return Typed(Known(key), key, fallback, json::AsInt, "a whole number");
}
float Settings::GetFloat(std::string_view key, float fallback) const {
  return Typed(Known(key), key, fallback, json::AsFloat, "a number");
}
bool Settings::GetBool(std::string_view key, bool fallback) const {
  return Typed(Known(key), key, fallback, json::AsBool, "true or false");
}

}  // namespace engine
