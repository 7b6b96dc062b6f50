#include "app/game_app.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/account_backend.h"
#include "app/autoplay.h"
#include "app/tutorial_route.h"
#include "app/demo_scene.h"
#include "app/embedded_server.h"
#include "app/match_app.h"
#include "app/offline_route.h"
#include "app/online_autoplay.h"
#include "app/online_route.h"
#include "app/player_files.h"
#include "app/sandbox_scene.h"
#include "app/screen_capture.h"
#include "engine/audio/audio_system.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/sdl/offscreen_backend.h"
#include "engine/sdl/png_io.h"
#include "engine/sdl/sdl_window_backend.h"

namespace app {

namespace {

// What a run shows: the board demo or the shot sandbox when asked for, else an offline
// match against the computer (with the computer on this seat too under --autoplay). What
// it holds is state the scene's objects use, so callers keep it until the engine is gone.
struct Scene {
  std::unique_ptr<SandboxScene> sandbox;
  std::unique_ptr<MatchApp> match;
  bool ok = true;  ///< false when the scene could not be built
};

Scene BuildScene(engine::Engine& engine, const Options& options) {
  Scene scene;
  // Only the window runs in real time; elsewhere frames are virtual and the physics
  // steps on the calling thread so each frame's steps are done before the next frame.
  const physics::ThreadMode threadMode = options.headless || !options.screenshot.empty()
                                             ? physics::ThreadMode::Synchronous
                                             : physics::ThreadMode::Worker;
  if (options.demo) {
    BuildDemoScene(engine);
  } else if (options.sandbox || options.aim) {
    SandboxOptions sandbox;
    sandbox.aimDegrees = options.aim;
    sandbox.strikerShift = options.strikerShift;
    sandbox.pull = options.pull;
    sandbox.threadMode = threadMode;
    scene.sandbox = BuildSandboxScene(engine, sandbox);
    scene.ok = scene.sandbox != nullptr;
  } else {
    MatchAppOptions match;
    match.players = options.players;
    match.autoplay = options.autoplay;
    match.startMatch = options.autoplay;
    match.autoContinue = options.autoplay;
    match.threadMode = threadMode;
    match.social = {options.socialIdentity, options.socialFriends};
    scene.match = BuildMatchApp(engine, match);
    scene.ok = scene.match != nullptr;
  }
  return scene;
}

// Unattended matches: one line per shot and a result line per match; with several
// matches, the seeds follow one another and a summary closes the run.
int RunAutoplay(const Options& options) {
  if (options.online) {
    OnlineAutoplayOptions online;
    online.seed = options.seed;
    online.players = options.players;
    online.skipTurns = options.skipTurns;
    online.arcade = options.arcade;
    online.election = options.election;
    online.social = {options.socialIdentity, options.socialFriends};
    online.friends.role = options.friendChallenge;
    return RunOnlineAutoplay(online, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  }
  if (options.fromLogin) {
    const OfflineRouteResult route = RunOfflineRoute(options.seed, options.players, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
    });
    return route.reachedResults ? 0 : 1;
  }
  std::vector<AutoplayMatch> matches;
  for (int i = 0; i < options.matches; ++i) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
    auto print = [&options](const std::string& line) {
      if (options.matches == 1) std::printf("%s\n", line.c_str());
    };
    if (options.matches > 1) std::printf("match %d (seed %llu): ", i + 1, static_cast<unsigned long long>(seed));
    AutoplayMatch match = PlayAutoplayMatch(seed, options.players, print);
    if (options.matches > 1) {
      std::printf("%s after %d turns, %.1f s\n",
                  !match.finished ? "unfinished" : match.localSideWon ? "White wins" : "Black wins",
                  match.turns, match.simulatedSeconds);
    }
    std::fflush(stdout);
    matches.push_back(std::move(match));
  }
  if (options.matches > 1) std::printf("%s\n", AutoplaySummary(matches).c_str());
  return 0;
}

int RunHeadless(const Options& options) {
  if (options.autoplay) return RunAutoplay(options);
  if (options.tutorial) {
    const TutorialRouteResult run =
        RunTutorialRoute(options.seed, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    std::printf("tutorial: %s\n", run.finished ? "finished" : "not finished");
    return run.finished && run.modeScreenAfter ? 0 : 1;
  }
  Scene scene;  // outlives the engine's objects
  engine::Engine engine(options.seed);
  if (options.demo || options.sandbox) scene = BuildScene(engine, options);
  if (!scene.ok) return 1;
  // The game's own start, headless: the account backend signs up or in. Its answers take
  // real time, so the run waits for them after its frames.
  online::DBScript* db = options.demo || options.sandbox ? nullptr : &AddAccountBackend();
  engine::HeadlessBackend backend;
  std::int64_t frames = engine.Run(backend, options.frames);
  if (db != nullptr) frames += FinishBackendRequests(engine, backend, *db);
  engine::log::Info("app", "ran {} frames, {:.2f} s of game time", frames, engine.time().time);
  return 0;
}

int RunScreenshot(const Options& options) {
  // Nothing here needs a display: the software renderer draws into memory.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "carrom: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int code = 1;
  {
    engine::audio::Open(false);
    engine::OffscreenBackend backend(options.width, options.height);
    Scene scene;  // outlives the engine's objects
    scene.ok = false;
    engine::Engine engine(options.seed);
    if (backend.ok()) {
      backend.PollEvents(engine.input());  // the scene is built for the output's size
      if (options.screen.empty()) {
        scene = BuildScene(engine, options);
      } else {
        PreparedCapture capture = PrepareCapture(engine, options.screen, options.players);
        scene.match = std::move(capture.app);
        scene.ok = capture.ok;
      }
    }
    if (scene.ok) {
      const double frameSeconds = backend.FrameSeconds();
      const auto frames = static_cast<std::int64_t>(std::ceil(options.after / frameSeconds - 1e-9));
      engine.Run(backend, std::max<std::int64_t>(frames, 1));
      engine::TexturePtr image = backend.Capture();
      if (image && engine::png::Save(*image, options.screenshot)) {
        engine::log::Info("app", "wrote {} ({}x{}, {:.2f} s)", options.screenshot, image->width(),
                          image->height(), engine.time().time);
        code = 0;
      }
    }
  }
  engine::audio::Close();
  SDL_Quit();
  return code;
}

// The online route in the window by itself, a PNG of the window at each of its stages.
bool RunOnlineShots(engine::Engine& engine, engine::SdlWindowBackend& backend, const Options& options,
                    Scene& scene) {
  std::string error;
  if (!engine::file_io::EnsureDirectory(options.onlineShots, &error)) {
    std::fprintf(stderr, "carrom: %s\n", error.c_str());
    return false;
  }
  OnlineRouteOptions route;
  route.players = options.players;
  route.paceInRealTime = false;  // the window paces itself
  route.holdSeconds = 26.0;      // long enough for a turn left alone to time out
  route.out = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  route.atStage = [&](const std::string& stage) {
    backend.CaptureNextFrame((std::filesystem::path(options.onlineShots) / ("online-" + stage + ".png")).string());
    engine.Run(backend, 1);
  };
  OnlineRouteResult result = RunOnlineRoute(engine, backend, route);
  scene.match = std::move(result.app);
  return result.reachedUntil;
}

int RunWindow(const Options& options) {
  std::string error;
  engine::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  std::unique_ptr<engine::SdlWindowBackend> backend = engine::SdlWindowBackend::Open(settings, error);
  if (!backend) {
    std::fprintf(stderr, "carrom: %s; run with --headless, or --screenshot FILE to draw offscreen\n",
                 error.c_str());
    SDL_Quit();
    return 1;
  }
  engine::audio::Open(true);
  bool ok = false;
  {
    Scene scene;  // outlives the engine's objects
    engine::Engine engine(options.seed);
    backend->PollEvents(engine.input());
    if (!options.onlineShots.empty()) {
      ok = RunOnlineShots(engine, *backend, options, scene);
    } else {
      scene = BuildScene(engine, options);
      ok = scene.ok;
      if (ok) engine.Run(*backend, -1);
    }
  }
  engine::audio::Close();
  backend.reset();
  SDL_Quit();
  return ok ? 0 : 1;
}

// Whether the run signs in to the account backend: the game itself, in the window or
// headless (online autoplay too), but not the demo, the sandbox, the tutorial, offline
// autoplay or a capture.
bool SignsIn(const Options& options) {
  if (options.demo || options.sandbox || options.aim || !options.screenshot.empty()) return false;
  if (options.headless) return (!options.autoplay || options.online) && !options.tutorial;
  return true;
}

}  // namespace

int RunGame(const Options& options) {
  // The player's files stay open for the whole run, whichever way it is shown.
  std::string error;
  std::optional<PlayerFiles> files = OpenPlayerFiles(options, &error);
  if (!files) {
    std::fprintf(stderr, "carrom: %s\n", error.c_str());
    return 1;
  }
  // With no backend configured the game serves itself; kept until the scene is gone.
  std::unique_ptr<EmbeddedServer> embedded;
  if (SignsIn(options)) embedded = UseEmbeddedServerIfUnconfigured(*files->settings, nullptr);
  if (!options.screenshot.empty()) return RunScreenshot(options);
  if (options.headless) return RunHeadless(options);
  return RunWindow(options);
}

}  // namespace app
