#include "physics/shot_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace physics {
namespace {

struct CommandResult {
  int code;
  std::string out, err;
};

CommandResult Command(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = RunShotCommand(args, in, out, err);
  return {code, out.str(), err.str()};
}

std::string Shot(const char* name) {
  return std::string(CARROM_ASSETS_DIR) + "/shots/" + name;
}

TEST(ShotCommand, PlaysAShotFileAndPrintsTheOutcome) {
  const CommandResult r = Command({Shot("striker-pot.shot.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  const nlohmann::json o = nlohmann::json::parse(r.out);
  EXPECT_EQ(o["steps"], 16);
  EXPECT_EQ(o["atRest"], true);
  ASSERT_EQ(o["potted"].size(), 1u);
  EXPECT_EQ(o["potted"][0]["name"], "Striker");
  EXPECT_EQ(o["potted"][0]["pocket"], "Pocket1");
  EXPECT_EQ(o["bodies"].size(), 24u);  // the rack, the striker and four jammers
  EXPECT_EQ(o["digest"], "221e2a99da8f6f9e");
}

TEST(ShotCommand, MadeShotPlaysLikeTheShippedOne) {
  const CommandResult made = Command({"--make", "12.07", "0.7", "--at", "219.1"});
  ASSERT_EQ(made.code, 0) << made.err;
  const CommandResult played = Command({"-"}, made.out);
  ASSERT_EQ(played.code, 0) << played.err;
  EXPECT_EQ(nlohmann::json::parse(played.out)["digest"], "221e2a99da8f6f9e");
}

TEST(ShotCommand, BadInputGivesOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;
  };
  const std::string board = std::string(CARROM_ASSETS_DIR) + "/board.json";
  const Case cases[] = {
      {{}, "", "carrom-shot: no shot file given (see --help)\n"},
      {{"--frobnicate"}, "", "carrom-shot: unknown option '--frobnicate' (see --help)\n"},
      {{"--make", "0"}, "", "carrom-shot: --make needs an angle in degrees and a power 0..1\n"},
      {{"/nonexistent.shot.json"}, "", "carrom-shot: /nonexistent.shot.json: cannot be read\n"},
      {{"-"},
       "{\"bodies\": [",
       "carrom-shot: -: not valid JSON (line 1, column 13: unexpected end of text)\n"},
      {{board},
       "",
       "carrom-shot: " + board + ": bodies[0].position: expected an array of 3 64-bit integers\n"},
      {{"-"}, R"({"bodies": [], "force": [0,0,0]})", "carrom-shot: -: collisionPoint: missing\n"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Command(c.args, c.input);
    EXPECT_EQ(r.code, 2) << c.error;
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
}

TEST(ShotCommand, UnreadableBoardExitsWithOne) {
  const CommandResult r = Command({"--board", "/nonexistent/board.json", Shot("break.shot.json")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "carrom-shot: /nonexistent/board.json: cannot be opened\n");
}

TEST(ShotCommand, HelpDocumentsTheFormatAndTheExamples) {
  const CommandResult r = Command({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* text : {"\"collisionPoint\"", "break.shot.json", "--make", "Exit codes"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace physics
