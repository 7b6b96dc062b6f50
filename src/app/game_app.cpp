#include "app/game_app.h"

#include <cstdio>

#include "app/player_files.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace app {

int RunGame(const Options& options) {
  std::string error;
  std::optional<PlayerFiles> files = OpenPlayerFiles(options, &error);
  if (!files) {
    std::fprintf(stderr, "carrom: %s\n", error.c_str());
    return 1;
  }
  engine::Engine engine(options.seed);
  if (!options.headless) {
    std::fprintf(stderr, "carrom: this build has no window yet; run with --headless\n");
    return 1;
  }
  engine::HeadlessBackend backend;
  std::int64_t frames = engine.Run(backend, options.frames);
  engine::log::Info("app", "ran {} frames, {:.2f} s of game time", frames, engine.time().time);
  return 0;
}

}  // namespace app
