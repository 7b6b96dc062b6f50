// Static files under the backend's base path: GET <base>static/<folder>/<file> answers the
// file of that name in the static folder (the striker pictures that striker-art draws).
// Only plain names are served: each part of the path is letters, digits, '.', '-' or '_',
// never starting with '.', so no request reaches outside the folder; a symbolic link or
// anything but a regular file is not served. Files are read on each request (they are
// small), with a size cap.
// Threads: any (no shared state).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "server/backend/backend.h"

namespace server::http {

struct StaticFiles {
  /// The folder served; empty serves nothing.
  std::string root;
  /// The URL path in front of the file's path: "/static/".
  std::string prefix = "/static/";
  /// Larger files are refused.
  std::size_t maxBytes = 1u << 20;

  /// The answer when `request` asks for a static file, else nullopt (another handler's).
  std::optional<backend::HttpResponse> Serve(const backend::HttpRequest& request) const;
};

}  // namespace server::http
