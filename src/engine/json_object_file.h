// A JSON object kept in one file that more than one process may update: the storage
// behind the preferences and the fallback credential file.
//
// Loading never fails: a file that does not hold a JSON object (or nests deeper than any
// file of ours, see kMaxDepth) is renamed aside (every damaged copy is kept under a unique
// name), one warning names the copy, and the object starts empty. A file that access
// rights forbid us to read is not damaged: it is left exactly as it is, one error says so,
// and every save fails until the rights are fixed. Saving merges: under a lock file it
// re-reads what is on disk, applies only the keys this process changed, and replaces the
// file atomically, so two copies of the game on one profile never tear the file or drop
// each other's other keys (a key both change is last-writer-wins). Messages name files and
// keys, never values.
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

  /// Nesting deeper than this (a top-level object is one level) makes a file damaged. Our
  /// objects are flat; the bound keeps a hostile file from exhausting the stack when the
  /// object is written back.
  static constexpr int kMaxDepth = 64;

  /// `logTag` prefixes this file's log lines ("prefs", "credentials").
  JsonObjectFile(std::filesystem::path file, std::string logTag);

  /// The object on disk now; empty when the file is missing or was damaged (and moved aside).
  json::Json Load();

  /// Applies `changes` to the object on disk and writes it. Returns the object now on
  /// disk (other processes' keys included), or nullopt with `error` when nothing could be
  /// written; the file is then unchanged. When the file turns out damaged (and is kept
  /// aside), the changes apply to `ifDamaged` (what the caller holds) instead of an empty
  /// object, so a caller with the whole object in memory loses none of it.
  std::optional<json::Json> Merge(const Changes& changes, std::string* error,
                                  const json::Json* ifDamaged = nullptr);

  const std::filesystem::path& path() const { return file_; }

 private:
  // The object on disk (`ifDamaged`, or an empty object, when the file was damaged and is
  // now kept aside), or nullopt with `error` when the file must not be overwritten: it
  // may not be read, or it is damaged and could not be moved aside. `denied` tells the
  // first case.
  std::optional<json::Json> ReadLocked(std::string* error, const json::Json* ifDamaged,
                                       bool* denied = nullptr);

  std::filesystem::path file_;
  std::string tag_;
};

}  // namespace engine
