// carrom: the game. Parses the command line, builds the scene and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/player_files.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.error) {
    std::fprintf(stderr, "carrom: %s\n", parsed.error->c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  // A --set that cannot apply is a mistake on the command line, like a bad flag.
  std::vector<std::string> refused = app::CheckSettingOverrides(parsed.options);
  for (const std::string& problem : refused)
    std::fprintf(stderr, "carrom: --set: %s\n", problem.c_str());
  if (!refused.empty()) return 2;
  return app::RunGame(parsed.options);
}
