#include "engine/json_object_file.h"

#include <chrono>

#include "engine/file_io.h"
#include "engine/log.h"

namespace engine {
namespace {
// A temporary file this old was left by a process that died while writing.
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
  file_io::RemoveStaleTemporaries(file_, kStaleTemporaryAge);
  std::optional<json::Json> object = ReadLocked(&error);
  return object ? std::move(*object) : json::Json::object();
}

std::optional<json::Json> JsonObjectFile::ReadLocked(std::string* error) {
  file_io::ReadResult read = file_io::ReadFile(file_);
  if (read.missing) return json::Json::object();
  std::string problem;
  if (read.contents) {
    std::optional<json::Json> parsed = json::Parse(*read.contents, &problem);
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
  log::Warning(tag_, "{} was unreadable ({}); kept it as {} and started from defaults",
               file_.string(), problem, kept->string());
  return json::Json::object();
}

std::optional<json::Json> JsonObjectFile::Merge(const Changes& changes, std::string* error) {
  if (!file_io::EnsureDirectory(file_.parent_path(), error)) return std::nullopt;
  file_io::FileLock lock(file_);
  std::optional<json::Json> object = ReadLocked(error);
  if (!object) return std::nullopt;
  for (const auto& [key, value] : changes) {
    if (value) {
      (*object)[key] = *value;
    } else {
      object->erase(key);
    }
  }
  if (!file_io::WriteFileAtomically(file_, json::Dump(*object, /*pretty=*/true) + "\n", error))
    return std::nullopt;
  return object;
}

}  // namespace engine
