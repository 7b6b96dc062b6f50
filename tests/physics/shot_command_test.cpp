#include "physics/shot_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

nlohmann::json ShotJson(const char* name) {
  std::ifstream file(Shot(name));
  return nlohmann::json::parse(file);
}

constexpr std::int64_t kOne = std::int64_t{1} << 32;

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

// The game sends every position, the force and the contact point through the float
// transport form before a shot starts; a file is played the same way, so raw values it
// would change play exactly like the values they become.
TEST(ShotCommand, RawValuesPlayAsAShotMessageDeliversThem) {
  nlohmann::json shot = ShotJson("striker-pot.shot.json");
  const std::size_t striker = shot["bodies"].size() - 1;
  ASSERT_EQ(shot["bodies"][striker]["name"], "Striker");
  // One raw unit off: below what a float of this size can carry, so the round trip
  // takes each back to the shipped value.
  shot["bodies"][striker]["position"][0] =
      shot["bodies"][striker]["position"][0].get<std::int64_t>() + 1;
  shot["bodies"][1]["position"][0] = shot["bodies"][1]["position"][0].get<std::int64_t>() - 1;
  shot["force"][2] = shot["force"][2].get<std::int64_t>() + 1;
  shot["collisionPoint"][0] = shot["collisionPoint"][0].get<std::int64_t>() + 1;
  const CommandResult r = Command({"-"}, shot.dump());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["digest"], "221e2a99da8f6f9e");
}

// Starts that no game reaches send bodies through the walls; they are refused with one
// line that names the body. Names from the file are shortened and escaped in it.
TEST(ShotCommand, RefusesStartsNoGameReaches) {
  struct Case {
    const char* what;
    void (*change)(nlohmann::json&);
    std::string error;
  };
  const Case cases[] = {
      {"a disc beyond the +x wall",
       [](nlohmann::json& s) {
         s["bodies"][4]["position"] = {5 * kOne, 0, 0};
       },
       "carrom-shot: -: bodies[4] ('Black2') is off the board: its centre (x 5.0000, z 0.0000) "
       "is outside the surface, x -3.7000..3.7000, z -3.7000..3.7000\n"},
      {"the striker beyond the -z wall",
       [](nlohmann::json& s) { s["bodies"][19]["position"][2] = -4 * kOne; },
       "carrom-shot: -: bodies[19] ('Striker') is off the board: its centre (x -2.5260, z "
       "-4.0000) is outside the surface, x -3.7000..3.7000, z -3.7000..3.7000\n"},
      {"a disc on the queen",
       [](nlohmann::json& s) {
         s["bodies"][1]["position"] = {kOne / 10, 0, 0};
       },
       "carrom-shot: -: bodies[0] ('Queen') and bodies[1] ('White1') overlap: their centres are "
       "0.1000 apart, touching is 0.3020\n"},
      {"faster than full power",
       [](nlohmann::json& s) {
         s["force"] = {8 * kOne, 0, 0};
       },
       "carrom-shot: -: force: a speed of 8.0000 units per step is above the strongest shot's "
       "6.0000\n"},
      {"a hair past the float rounding allowed at full power",
       [](nlohmann::json& s) {
         s["force"] = {6 * kOne + (1 << 17), 0, 0};
       },
       "carrom-shot: -: force: a speed of 6.0000 units per step is above the strongest shot's "
       "6.0000\n"},
      {"a long name with a newline and a terminal escape",
       [](nlohmann::json& s) {
         s["bodies"][2]["name"] = "Black\n\x1b[2J'" + std::string(1000, 'x');
       },
       "carrom-shot: -: bodies[2] is named 'Black\\x0a\\x1b[2J\\'xxxxxxxxxxxxxxxxxxxxxxxxxxxxx'... "
       "(1011 bytes), the board's is 'Black1'\n"},
  };
  for (const Case& c : cases) {
    nlohmann::json shot = ShotJson("break.shot.json");
    c.change(shot);
    const CommandResult r = Command({"-"}, shot.dump());
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_EQ(r.err, c.error) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
  }
  // Full power along a diagonal, rounded for transport, and potted bodies anywhere
  // (they lie in their pockets) are fine.
  nlohmann::json shot = ShotJson("break.shot.json");
  shot["force"] = {6 * kOne + (1 << 16), 0, 0};
  shot["bodies"][3]["position"] = {9 * kOne, 0, 9 * kOne};
  shot["bodies"][3]["potted"] = true;
  const CommandResult r = Command({"-"}, shot.dump());
  EXPECT_EQ(r.code, 0) << r.err;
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
      {{"/nonexistent.shot.json"},
       "",
       "carrom-shot: /nonexistent.shot.json: cannot be read (No such file or directory)\n"},
      {{"-"},
       "{\"bodies\": [",
       "carrom-shot: -: not valid JSON (line 1, column 13: unexpected end of text)\n"},
      {{board},
       "",
       "carrom-shot: " + board + ": bodies[0].position: expected an array of 3 64-bit integers\n"},
      {{"-"}, R"({"bodies": [], "force": [0,0,0]})", "carrom-shot: -: collisionPoint: missing\n"},
      {{CARROM_ASSETS_DIR},
       "",
       std::string("carrom-shot: ") + CARROM_ASSETS_DIR + ": is a folder, not a file\n"},
      // Read no further than the limit: a shot file is a few kilobytes.
      {{"-"}, std::string(1024 * 1024 + 1, ' '), "carrom-shot: -: is larger than 1 MiB\n"},
      {{"--make", "0", "1", "--at", "500"},
       "",
       "carrom-shot: --at 500: the striker would be off its baseline, which runs from -219.1 to "
       "219.1 mm\n"},
      {{"--make", "0", "1", "--at", "-219.2"},
       "",
       "carrom-shot: --at -219.2: the striker would be off its baseline, which runs from -219.1 to "
       "219.1 mm\n"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Command(c.args, c.input);
    EXPECT_EQ(r.code, 2) << c.error;
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
}

// The output lines of a --list run without their numbers, which count the shots.
std::vector<std::string> ListLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
  return lines;
}

TEST(ShotCommand, ListPlaysGamesOfMadeShots) {
  const CommandResult r = Command({"--list", "-"},
                                  "# a foul, then the break from where it left the board\n"
                                  "new 12.07 0.7 219.1\n"
                                  "next 0 1 0\n"
                                  "\n"
                                  "new 0 1 0\n"
                                  "new 12.07 0.7 219.1\n"
                                  "next 0 1 0\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = ListLines(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // "new" is the shot --make makes: these are the shipped striker-pot and break shots.
  EXPECT_EQ(lines[0],
            "new 12.07 0.7 219.1: shot 817bfae12888c141, 16 steps, at rest, potted "
            "Striker>Pocket1, digest 221e2a99da8f6f9e");
  EXPECT_EQ(lines[2],
            "new 0 1 0: shot be36c5ee53b04994, 145 steps, at rest, potted White6>Pocket2, digest "
            "a55bec36671ebdcd");
  // The foul moved nothing but the striker, which comes back to the baseline: the next
  // shot is the break from the start.
  EXPECT_EQ(lines[1], "next" + lines[2].substr(3));
  // A "new" shot keeps nothing of the games before it.
  EXPECT_EQ(lines[3], lines[0]);
  EXPECT_EQ(lines[4], lines[1]);
}

TEST(ShotCommand, ListPlaysOnFromWhatEachShotLeft) {
  // After this break two whites rest a little inside each other (97.5 % of touching),
  // which a shot file may not start from; in a game the next shot is played anyway.
  const CommandResult overlapping =
      Command({"--list", "-"}, "new 12.07 0.7 219.1\nnext 0 1 0\nnext 10 0.5 -100\n");
  ASSERT_EQ(overlapping.code, 0) << overlapping.err;
  EXPECT_EQ(ListLines(overlapping.out).at(2),
            "next 10 0.5 -100: shot 9b944ca0df9f54c7, 101 steps, at rest, potted nothing, digest "
            "68c5f412eab13d15");

  // A game from the generated list in which a white comes to rest on the striker's place:
  // that shot is refused, and the one after it plays from the same layout as if the
  // refused one had not been listed.
  const std::string game =
      "new 58.8 0.85 -118.9\nnext 38.9 0.66 -94.0\nnext -25.1 0.86 -149.4\n"
      "next -22.6 0.67 -82.3\n";
  const CommandResult refused =
      Command({"--list", "-"}, game + "next 9.1 0.57 95.0\nnext 0 0.5 -200\n");
  const CommandResult without = Command({"--list", "-"}, game + "next 0 0.5 -200\n");
  ASSERT_EQ(refused.code, 0) << refused.err;
  ASSERT_EQ(without.code, 0) << without.err;
  const std::vector<std::string> lines = ListLines(refused.out);
  ASSERT_EQ(lines.size(), 6u) << refused.out;
  EXPECT_EQ(lines[4],
            "next 9.1 0.57 95.0: refused: bodies[10] ('White5') and bodies[19] ('Striker') "
            "overlap: their centres are 0.2390 apart, touching is 0.3575");
  EXPECT_EQ(lines[5], ListLines(without.out).at(4));
  EXPECT_EQ(lines[5].find("refused"), std::string::npos) << lines[5];
}

// A malformed list plays none of its shots, not even those before the bad line.
TEST(ShotCommand, MalformedListPlaysNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;
  };
  const std::vector<std::string> list = {"--list", "-"};
  const std::string numbers = "needs three numbers: an angle in degrees, a power and a place in mm";
  const Case cases[] = {
      {list, "new 0 1 0\nwhat 0 1 0\n",
       "carrom-shot: -: line 2: 'what' is neither 'new' nor 'next'\n"},
      {list, "new 0 1 0\n# fine\nnext 0 1\n", "carrom-shot: -: line 3: " + numbers + "\n"},
      {list, "new 0 1 0 0\n", "carrom-shot: -: line 1: " + numbers + "\n"},
      {list, "new zero 1 0\n", "carrom-shot: -: line 1: " + numbers + "\n"},
      {list, "new 0 nan 0\n", "carrom-shot: -: line 1: " + numbers + "\n"},
      {list, "next 0 1.5 0\n", "carrom-shot: -: line 1: the power must lie in 0..1\n"},
      {list, "next 0 1 500\n",
       "carrom-shot: -: line 1: at 500 mm: the striker would be off its baseline, which runs "
       "from -219.1 to 219.1 mm\n"},
      {{"--list"}, "", "carrom-shot: --list needs a file\n"},
      {{"--list", "-", "--make", "0", "1"},
       "new 0 1 0\n",
       "carrom-shot: --list plays its own shots: give no shot file and no --make with it\n"},
      {{"--list", "/nonexistent.list"},
       "",
       "carrom-shot: /nonexistent.list: cannot be read (No such file or directory)\n"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Command(c.args, c.input);
    EXPECT_EQ(r.code, 2) << c.error;
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "") << c.error;
  }
}

TEST(ShotCommand, UnreadableBoardExitsWithOne) {
  const CommandResult r = Command({"--board", "/nonexistent/board.json", Shot("break.shot.json")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "carrom-shot: /nonexistent/board.json: cannot be read (No such file or directory)\n");
}

TEST(ShotCommand, HelpDocumentsTheFormatAndTheExamples) {
  const CommandResult r = Command({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* text :
       {"\"collisionPoint\"", "break.shot.json", "--make", "--list", "next ANGLE", "Exit codes"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace physics
