// Prefs: the player's key-value preferences (int and string values), one JSON object file
// per profile (<profile>/prefs.json).
//
// Every change is written through at once (atomic replacement, see file_io.h), so a crash
// at any moment loses nothing that a setter returned from. Code that changes several keys
// together opens a Prefs::Batch, which defers the write to the end of its scope: one file
// write for the group, and the group lands on disk whole or not at all.
// A missing key reads 0 or "" (or the default passed). A value of another type reads as
// missing for that key only, and is kept in the file untouched until a setter replaces it.
// Strings are stored as UTF-8; bytes that are not valid UTF-8 are written as U+FFFD.
// A damaged file is kept aside and the game starts from defaults (json_object_file.h);
// a file damaged while the game runs is kept aside and replaced by every value this run
// holds. A file we may not read is left untouched and nothing is saved to it.
// A failed write is logged; the change stays in memory and pending, and every later
// change or Save() retries it. Setting a key to the value it holds writes nothing.
// One Prefs is current at a time (Prefs::Instance), created by start-up for the profile.
// Threads: main thread only.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/json_object_file.h"

namespace engine {

class Prefs {
 public:
  /// Loads `file` (missing: empty) and becomes the current Prefs.
  explicit Prefs(std::filesystem::path file);
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  /// Writes pending changes one last time and clears the registration.
  ~Prefs();

  /// The current Prefs. Asserts that one exists.
  static Prefs& Instance();
  static bool HasInstance();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  /// True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  /// Writes pending changes now (merged with what other processes wrote meanwhile).
  /// Returns false when the file could not be written; the changes stay pending.
  bool Save();
  bool HasPendingChanges() const { return !pending_.empty(); }

  const std::filesystem::path& file() const { return store_.path(); }

  /// Defers the writes of its scope to one Save() at its end. Batches nest.
  class Batch {
   public:
    explicit Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() {
      if (--prefs_.batchDepth_ == 0 && prefs_.HasPendingChanges()) prefs_.Save();
    }

   private:
    Prefs& prefs_;
  };

 private:
  void Change(std::string_view key, std::optional<json::Json> value);
  const json::Json* Lookup(std::string_view key) const;
  void WarnWrongType(std::string_view key, const char* expected) const;

  JsonObjectFile store_;
  json::Json values_;
  JsonObjectFile::Changes pending_;
  int batchDepth_ = 0;
  bool lastSaveFailed_ = false;
  mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace engine
