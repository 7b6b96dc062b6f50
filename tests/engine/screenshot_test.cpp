// Screenshots: the demo scene drawn offscreen must show a carrom board (checked at a
// few pixels whose colours a regression would change), repeat byte for byte, and reach
// the disk as a PNG that reads back the same. Also the command line of the screenshot
// mode and the window's refusal to run without a display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/file_test_support.h"
#include "engine/render/camera.h"
#include "engine/sdl/offscreen_backend.h"
#include "engine/sdl/png_io.h"
#include "engine/sdl/sdl_window_backend.h"

namespace engine {
namespace {

using testing::ReadText;
using testing::WriteText;

// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* previous = std::getenv(name);
    had_ = previous != nullptr;
    if (had_) previous_ = previous;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, previous_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string previous_;
  bool had_ = false;
};

struct Rgb {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // Draws the demo scene for `seconds` of game time and returns the frame.
  TexturePtr Render(int width, int height, double seconds, Engine& engine) {
    OffscreenBackend backend(width, height);
    EXPECT_TRUE(backend.ok());
    backend.PollEvents(engine.input());
    app::BuildDemoScene(engine);
    engine.Run(backend, static_cast<std::int64_t>(seconds * 60));
    return backend.Capture();
  }

  static Rgb At(const Texture& image, Vec2 devicePixel) {
    const int x = static_cast<int>(devicePixel.x), y = static_cast<int>(devicePixel.y);
    const auto& p = image.pixels();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }

  // Where a world point lands in the image (top-left origin).
  static Vec2 Pixel(const Engine& engine, Vec3 world) {
    const Camera* camera = Camera::main(engine);
    Vec3 s = camera->WorldToScreenPoint(world);
    return Vec2(s.x, camera->pixelHeight() - s.y);
  }

  std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("carrom-") + std::to_string(::getpid()) + "-" + name);
  }
};

TEST_F(ScreenshotTest, ScreenshotFileShowsABoardWithPocketsPiecesAndText) {
  // The whole path of `carrom --screenshot FILE --after 0.5`, then the file read back.
  const auto path = TempPath("demo.png");
  // The run opens a player profile: keep it out of the real one.
  const auto home = TempPath("data-home");
  int code = -1;
  {
    ScopedEnv dataHome("XDG_DATA_HOME", home.string());
    app::Options options;
    options.screenshot = path.string();
    options.after = 0.5;
    options.demo = true;
    code = app::RunGame(options);
  }
  std::filesystem::remove_all(home);
  ASSERT_EQ(code, 0);
  TexturePtr image = png::Load(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(image);
  // The same scene, not run, tells where things are on the screen.
  Engine engine(1);
  engine.input().SetScreenSize(Vec2(540, 960));
  app::BuildDemoScene(engine);
  ASSERT_EQ(image->width(), 540);
  ASSERT_EQ(image->height(), 960);

  // The plain playing surface (between the rack and a baseline): light, warm plywood.
  Rgb surface = At(*image, Pixel(engine, Vec3(0.9f, 0, 1.2f)));
  EXPECT_GT(surface.luma(), 170);
  EXPECT_GT(surface.r, surface.b + 30);
  // Each pocket is nearly black.
  for (int i = 0; i < 4; ++i) EXPECT_LT(At(*image, Pixel(engine, app::DemoPocketPosition(i))).luma(), 40) << i;
  // The queen in the centre is red; the pieces around it are cream-white and black.
  std::vector<app::DemoPiece> pieces = app::DemoPieces();
  Rgb queen = At(*image, Pixel(engine, pieces[0].position));
  EXPECT_GT(queen.r, 150);
  EXPECT_LT(queen.g, 80);
  int whites = 0, blacks = 0;
  for (const app::DemoPiece& p : pieces) {
    // Just off the centre groove, on the face of each piece.
    const Rgb c = At(*image, Pixel(engine, p.position + Vec3(0.06f, 0, 0)));
    if (p.look == PieceLook::White && c.luma() > 170) ++whites;
    if (p.look == PieceLook::Black && c.luma() < 70) ++blacks;
  }
  EXPECT_EQ(whites, 9);
  EXPECT_EQ(blacks, 9);
  // The wooden frame is a mid brown, redder than it is blue; the table outside is dark.
  Rgb frame = At(*image, Pixel(engine, Vec3(0, 0, app::demo::kSurface * 0.5f + app::demo::kFrameWidth * 0.5f)));
  EXPECT_GT(frame.r, frame.b + 25);
  EXPECT_LT(frame.luma(), 150);
  EXPECT_LT(At(*image, Vec2(540 - 5, 960 - 5)).luma(), 60);

  // The title text above the board: cream letters on the dark band. Without text the
  // band has no bright pixel at all; the letters cover a good share of their box.
  int bright = 0, total = 0;
  for (int y = 60; y < 110; ++y) {
    for (int x = 135; x < 405; ++x, ++total) bright += At(*image, Vec2(x, y)).luma() > 200;
  }
  EXPECT_GT(bright, total / 8);
  EXPECT_LT(bright, total * 3 / 4);
}

TEST_F(ScreenshotTest, SameSceneGivesTheSameBytes) {
  Engine first(3);
  TexturePtr a = Render(270, 480, 0.25, first);
  Engine second(3);
  TexturePtr b = Render(270, 480, 0.25, second);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->pixels() == b->pixels());
}

TEST_F(ScreenshotTest, PngRoundTripKeepsEveryPixel) {
  std::vector<std::uint8_t> rgba(7 * 5 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
  Texture image(7, 5, rgba);
  const auto path = TempPath("roundtrip.png");
  ASSERT_TRUE(png::Save(image, path.string()));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
  TexturePtr back = png::Load(path.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 7);
  EXPECT_EQ(back->height(), 5);
  EXPECT_TRUE(back->pixels() == rgba);
  std::filesystem::remove(path);
}

TEST_F(ScreenshotTest, UnwritablePathFailsAndLeavesNothingBehind) {
  Texture image(4, 4);
  const auto dir = TempPath("missing-dir");
  EXPECT_FALSE(png::Save(image, (dir / "shot.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir));

  // A file of the player's that happens to sit at "<name>.part" is none of our business.
  const auto kept = TempPath("kept.png");
  WriteText(kept.string() + ".part", "the player's own file");
  ASSERT_TRUE(png::Save(image, kept.string()));
  EXPECT_EQ(ReadText(kept.string() + ".part"), "the player's own file");
  std::filesystem::remove(kept.string() + ".part");
  std::filesystem::remove(kept);

  // Not a PNG at all: no image, no crash.
  const auto junk = TempPath("junk.png");
  std::ofstream(junk) << "not an image";
  EXPECT_EQ(png::Load(junk.string()), nullptr);
  std::filesystem::remove(junk);
}

TEST_F(ScreenshotTest, OnlyARegularFileIsEverReplaced) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& at, const std::filesystem::path& elsewhere);
  };
  const Case cases[] = {
      {"a link to a picture",
       [](const auto& at, const auto& elsewhere) {
         WriteText(elsewhere, "old picture");
         std::filesystem::create_symlink(elsewhere, at);
       }},
      {"a dangling link",
       [](const auto& at, const auto& elsewhere) {
         std::filesystem::create_symlink(elsewhere, at);
       }},
      {"a pipe (a device would be the same)",
       [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto at = dir / "shot.png";
    const auto elsewhere = dir / "elsewhere.png";
    c.make(at, elsewhere);
    const auto before = std::filesystem::symlink_status(at).type();
    testing::LogCapture log;
    EXPECT_FALSE(png::Save(Texture(4, 4), at.string()));
    EXPECT_NE(log.All().find("left as it is"), std::string::npos) << log.All();
    EXPECT_EQ(std::filesystem::symlink_status(at).type(), before);
    if (std::filesystem::exists(elsewhere)) {
      EXPECT_EQ(ReadText(elsewhere), "old picture");
    }
    EXPECT_TRUE(testing::FilesStartingWith(dir.path(), "shot.png.").empty());
  }
}

TEST(ScreenshotFile, AFullDiskFailsAndKeepsTheOldPicture) {
  testing::TempDir dir;
  const auto path = dir / "shot.png";
  WriteText(path, "the old picture");
  // Noise does not compress: the PNG is far larger than the limit below.
  std::vector<std::uint8_t> noise(96 * 96 * 4);
  std::uint32_t state = 12345;
  for (auto& byte : noise)
    byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  const Texture image(96, 96, noise);

  struct Case {
    const char* name;
    rlim_t limit;  // bytes any file of the process may reach
    bool written;
  };
  const Case cases[] = {
      {"nothing fits", 0, false},
      {"the header fits", 100, false},
      {"most of the picture fits", 30000, false},
      {"all of it fits", 1 << 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a child, so that the limit binds nothing else; a file over the limit raises
    // SIGXFSZ, which the game would not catch either, so it is ignored as a full disk
    // would be: the write itself fails.
    testing::ChildProcess child([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
      return png::Save(image, path.string()) ? 1 : 0;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(), c.written ? 1 : 0) << "Save() must report what happened";
    if (c.written) {
      // A picture is for sharing: the usual rights of a new file, not the owner-only ones
      // of the player's data.
      const mode_t mask = ::umask(022);
      ::umask(mask);
      EXPECT_EQ(std::filesystem::status(path).permissions(),
                static_cast<std::filesystem::perms>(0666 & ~mask));
      TexturePtr back = png::Load(path.string());
      ASSERT_TRUE(back);
      EXPECT_TRUE(back->pixels() == noise);
    } else {
      EXPECT_EQ(ReadText(path), "the old picture");
    }
    EXPECT_TRUE(testing::FilesStartingWith(dir.path(), "shot.png.").empty());
  }
}

TEST(ScreenshotCommandLine, ParsesScreenshotFlagsAndRejectsBadValues) {
  app::ParseResult r = app::ParseCommandLine({"--screenshot", "out.png", "--after=2.5", "--size", "720x1280", "--demo"});
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_DOUBLE_EQ(r.options.after, 2.5);
  EXPECT_EQ(r.options.width, 720);
  EXPECT_EQ(r.options.height, 1280);
  EXPECT_TRUE(r.options.demo);
  app::Options defaults = app::ParseCommandLine({}).options;
  EXPECT_DOUBLE_EQ(defaults.after, 1.0);
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);

  const std::vector<std::vector<std::string>> bad = {
      {"--screenshot"},          {"--screenshot", ""},      {"--after", "-1"},
      {"--after", "soon"},       {"--after", "nan"},        {"--size", "720"},
      {"--size", "10x10"},       {"--size", "720x99999"},   {"--size", "axb"},
      {"--demo=1"},
  };
  for (const auto& args : bad) {
    app::ParseResult e = app::ParseCommandLine(args);
    EXPECT_TRUE(e.error) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

TEST(WindowBackend, RefusesToOpenWithoutAVisibleDisplay) {
  // The dummy driver stands for a machine without X11 or Wayland: SDL would happily
  // "open" a window there that nobody can see.
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  std::string error;
  auto backend = SdlWindowBackend::Open(WindowSettings{}, error);
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace engine
