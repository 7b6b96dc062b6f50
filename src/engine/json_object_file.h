// A JSON object kept in one file that more than one process may update: the storage
// behind the preferences and the fallback credential file.
//
// Loading never fails: a file that cannot be read or does not hold a JSON object is renamed
// aside (every damaged copy is kept under a unique name), one warning names the copy, and
// the object starts empty. Saving merges: under a lock file it re-reads what is on disk,
// applies only the keys this process changed, and replaces the file atomically, so two
// copies of the game on one profile never tear the file or drop each other's other keys
// (a key both change is last-writer-wins). Messages name files and keys, never values.
// Threads: one thread per object; distinct objects and processes may share a file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/json_util.h"

namespace engine {

class JsonObjectFile {
 public:
  /// Changes to apply: a value sets the key, nullopt deletes it.
  using Changes = std::map<std::string, std::optional<json::Json>>;

  /// `logTag` prefixes this file's log lines ("prefs", "credentials").
  JsonObjectFile(std::filesystem::path file, std::string logTag);

  /// The object on disk now; empty when the file is missing or was damaged (and moved aside).
  json::Json Load();

  /// Applies `changes` to the object on disk and writes it. Returns the object now on
  /// disk (other processes' keys included), or nullopt with `error` when nothing could be
  /// written; the file is then unchanged.
  std::optional<json::Json> Merge(const Changes& changes, std::string* error);

  const std::filesystem::path& path() const { return file_; }

 private:
  // The object on disk, or nullopt when a damaged file could not be moved aside (and so
  // must not be overwritten).
  std::optional<json::Json> ReadLocked(std::string* error);

  std::filesystem::path file_;
  std::string tag_;
};

}  // namespace engine
