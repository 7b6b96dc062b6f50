#include "engine/json_object_file.h"

#include <chrono>

#include "engine/file_io.h"
#include "engine/log.h"

namespace engine {
namespace {
// Where the file system cannot lock, a temporary file this old was surely left by a
// process that died while writing; a younger one may be another copy's write in progress.
constexpr std::chrono::seconds kStaleTemporaryAge{600};
}  // namespace

JsonObjectFile::JsonObjectFile(std::filesystem::path file, std::string logTag)
    : file_(std::move(file)), tag_(std::move(logTag)) {}

json::Json JsonObjectFile::Load() {
  std::string error;
  if (!file_io::EnsureDirectory(file_.parent_path(), &error)) {
    log::Error(tag_, "{}; starting from defaults", error);
    return json::Json::object();
  }
  file_io::FileLock lock(file_);
  // Every write of ours makes its temporary file while holding this lock, so with the lock
  // held any temporary file there is the leftover of a process that died mid-write.
  file_io::RemoveStaleTemporaries(file_,
                                  lock.locked() ? std::chrono::seconds(0) : kStaleTemporaryAge);
  bool denied = false;
  std::optional<json::Json> object = ReadLocked(&error, nullptr, &denied);
  if (denied)
    log::Error(tag_,
               "{}; it is left as it is, this run starts from defaults and saves nothing "
               "until its owner or access rights are fixed",
               error);
  return object ? std::move(*object) : json::Json::object();
}

std::optional<json::Json> JsonObjectFile::ReadLocked(std::string* error,
                                                     const json::Json* ifDamaged, bool* denied) {
  file_io::ReadResult read = file_io::ReadFile(file_);
  if (read.missing) return json::Json::object();
  if (read.denied) {
    // Not damage: the contents may be fine, and moving the file aside would hide the
    // player's data from every later start.
    if (denied) *denied = true;
    if (error) *error = fmt::format("{} may not be read ({})", file_.string(), read.error);
    return std::nullopt;
  }
  std::string problem;
  if (read.contents) {
    std::optional<json::Json> parsed =
        json::ParseWithDepthLimit(*read.contents, kMaxDepth, &problem);
    if (parsed && parsed->is_object()) return parsed;
    if (parsed) problem = "it holds JSON but not an object";
  } else {
    problem = read.error;
  }
  std::string moveError;
  std::optional<std::filesystem::path> kept = file_io::MoveAside(file_, "corrupt", &moveError);
  if (!kept) {
    // Writing now would destroy the only copy of whatever the file holds.
    log::Error(tag_,
               "{} is unreadable ({}) and could not be kept aside ({}); it is left untouched "
               "and changes are not saved",
               file_.string(), problem, moveError);
    if (error) *error = fmt::format("{} is damaged and could not be moved aside", file_.string());
    return std::nullopt;
  }
  log::Warning(
      tag_, "{} was unreadable ({}); kept it as {} and {}", file_.string(), problem, kept->string(),
      ifDamaged ? "writes the values held by this run in its place" : "started from defaults");
  return ifDamaged ? *ifDamaged : json::Json::object();
}

std::optional<json::Json> JsonObjectFile::Merge(const Changes& changes, std::string* error,
                                                const json::Json* ifDamaged) {
  if (!file_io::EnsureDirectory(file_.parent_path(), error)) return std::nullopt;
  file_io::FileLock lock(file_);
  std::optional<json::Json> object = ReadLocked(error, ifDamaged);
  if (!object) return std::nullopt;
  for (const auto& [key, value] : changes) {
    if (value) {
      (*object)[key] = *value;
    } else {
      object->erase(key);
    }
  }
  if (!file_io::WriteFileAtomically(file_, json::DumpOneMemberPerLine(*object) + "\n", error))
    return std::nullopt;
  return object;
}

}  // namespace engine
