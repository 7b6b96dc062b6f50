#include "engine/prefs.h"

#include <cassert>

#include "engine/log.h"

namespace engine {
namespace {
// The registration of the current prefs; set by the constructor, cleared by the destructor.
Prefs* g_instance = nullptr;
constexpr const char* kTag = "prefs";
}  // namespace

Prefs::Prefs(std::filesystem::path file) : store_(std::move(file), kTag), values_(store_.Load()) {
  if (g_instance != nullptr) log::Warning(kTag, "a second Prefs replaces the current one");
  g_instance = this;
}

Prefs::~Prefs() {
  if (HasPendingChanges() && !Save()) {
    std::string keys;
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    log::Error(kTag, "{} change(s) could not be written to {} and are lost: {}", pending_.size(),
               file().string(), keys);
  }
  if (g_instance == this) g_instance = nullptr;
}

Prefs& Prefs::Instance() {
  assert(g_instance != nullptr && "no prefs exist");
  return *g_instance;
}

bool Prefs::HasInstance() {
  return g_instance != nullptr;
}

const json::Json* Prefs::Lookup(std::string_view key) const {
  return json::Find(values_, key);
}

void Prefs::WarnWrongType(std::string_view key, const char* expected) const {
  // Once per key, so a getter called every frame does not flood the log.
  if (warnedKeys_.contains(key)) return;
  warnedKeys_.emplace(key);
  log::Warning(kTag, "key '{}' in {} does not hold {}; reading the default", key, file().string(),
               expected);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const json::Json* value = Lookup(key);
  if (value == nullptr) return defaultValue;
  std::optional<int> i = json::AsInt(*value);
  if (!i) {
    WarnWrongType(key, "a whole number");
    return defaultValue;
  }
  return *i;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const json::Json* value = Lookup(key);
  if (value == nullptr) return std::string(defaultValue);
  if (!value->is_string()) {
    WarnWrongType(key, "a string");
    return std::string(defaultValue);
  }
  return value->get<std::string>();
}

bool Prefs::HasKey(std::string_view key) const {
  return Lookup(key) != nullptr;
}

void Prefs::SetInt(std::string_view key, int value) {
  Change(key, json::Json(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Change(key, json::Json(std::string(value)));
}

void Prefs::DeleteKey(std::string_view key) {
  Change(key, std::nullopt);
}

void Prefs::Change(std::string_view key, std::optional<json::Json> value) {
  std::string name(key);
  // Writing the value a key already holds (or deleting a missing key) changes nothing, so
  // it is no write and never a change that a failed save could lose.
  const json::Json* held = Lookup(name);
  if (value ? held != nullptr && *held == *value : held == nullptr) return;
  if (value) {
    values_[name] = *value;
  } else {
    values_.erase(name);
  }
  warnedKeys_.erase(name);
  pending_[name] = std::move(value);
  if (batchDepth_ == 0) Save();
}

bool Prefs::Save() {
  if (pending_.empty()) return true;
  std::string error;
  // Should the file on disk be damaged now, what this run holds is the best copy there
  // is: it is written whole, not just the pending keys.
  std::optional<json::Json> merged = store_.Merge(pending_, &error, &values_);
  if (!merged) {
    // Logged once per failing streak; the next change or Save() tries again.
    if (!lastSaveFailed_) log::Error(kTag, "{}; keeping the change(s) to retry", error);
    lastSaveFailed_ = true;
    return false;
  }
  if (lastSaveFailed_) log::Info(kTag, "{} is written again", file().string());
  lastSaveFailed_ = false;
  pending_.clear();
  // Adopt what other processes wrote meanwhile; our own changes are in it already.
  values_ = std::move(*merged);
  return true;
}

}  // namespace engine
