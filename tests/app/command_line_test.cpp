#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, ParsesKnownFlagsInBothForms) {
  ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed=7", "--profile", "alice",
                                    "--set", "gameServerPort=3001"});
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_TRUE(r.options.seedGiven);
  EXPECT_EQ(r.options.profile, "alice");
  ASSERT_EQ(r.options.settings.size(), 1u);
  EXPECT_EQ(r.options.settings[0].first, "gameServerPort");
  EXPECT_EQ(r.options.settings[0].second, "3001");
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},                   // missing value
      {"--frames", "ten"},            // not a number
      {"--frames", "-1"},             // negative
      {"--seed", "12x"},              // trailing garbage
      {"--profile", "../../etc"},     // a profile name is never a path
      {"--profile", ""},
      {"--headless=yes"},             // flag without a value
      {"--set", "=value"},
      {"--players", "3"},             // only two or four sit at a board
      {"--matches", "0"},
  };
  for (const auto& args : bad) {
    ParseResult r = ParseCommandLine(args);
    ASSERT_TRUE(r.error) << args[0];
    EXPECT_EQ(r.error->find('\n'), std::string::npos);
  }
}

TEST(CommandLine, AutoplayTakesPlayersAndMatches) {
  ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--players", "4", "--matches=20"});
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.players, 4);
  EXPECT_EQ(r.options.matches, 20);
  EXPECT_EQ(ParseCommandLine({"--autoplay"}).options.players, 2);
}

TEST(CommandLine, HelpListsEveryFlag) {
  std::string help = HelpText();
  for (const char* flag : {"--help", "--headless", "--frames", "--seed", "--profile", "--set"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace app
