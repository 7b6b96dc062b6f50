/*
 * Maps a GET below a URL prefix to one regular file under a folder and returns its bytes as the
 * response. The path is split at slashes and each part is checked against a small character set
 * before the file system sees it. A request outside the prefix yields nullopt for another handler;
 * refusals carry an outcome that names the cause, while the 404 body stays the same.
 */
#include "server/http/static_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/file_io.h"

namespace server::http {
namespace {

// ".." fails on its first character and an empty part on its length. Escapes are not decoded, so
// "%2e%2e" fails on '%'.
bool IsPlainName(const std::string& part) {
  if (part.empty() || part.front() == '.' || part.size() > 100) return false;
  for (char c : part) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string ContentTypeOf(const std::string& name) {
  auto endsWith = [&name](const char* suffix) {
    const std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(".png")) return "image/png";
  if (endsWith(".json")) return "application/json";
  return "application/octet-stream";
}

backend::HttpResponse Answer(int status, std::string body, std::string outcome) {
  backend::HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.outcome = std::move(outcome);
  return response;
}

}  // namespace

std::optional<backend::HttpResponse> StaticFiles::Serve(const backend::HttpRequest& request) const {
  const std::string path = request.target.substr(0, request.target.find('?'));
  if (root.empty() || path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (request.method != "GET") return Answer(405, "use GET for static files", "not a GET");

  // The parts of the path, each a plain name: no "..", no hidden file, no escapes.
  std::vector<std::string> parts;
  std::string rest = path.substr(prefix.size());
  for (std::size_t start = 0;;) {
    // "a/7.png" gives "a" and "7.png"; a trailing or double slash gives an empty part, which is
    // refused below. At least one part always results, so parts.back() is valid.
    const std::size_t slash = rest.find('/', start);
    parts.push_back(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::filesystem::path file = root;
  for (const std::string& part : parts) {
    if (!IsPlainName(part)) return Answer(404, "no such file", "refused a path that is not plain");
    file /= part;
  }
  std::error_code ec;
  // symlink_status describes a link itself, where status would follow it to its target.
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return Answer(404, "no such file", "no such file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) return Answer(404, "no such file", "file too large");
  engine::file_io::ReadResult read = engine::file_io::ReadFile(file);
  if (!read.contents) return Answer(500, "cannot read the file", "read failed");
  backend::HttpResponse response = Answer(200, std::move(*read.contents), "static file");
  response.contentType = ContentTypeOf(parts.back());
  return response;
}

}  // namespace server::http
