/*
 * Feeds argument lists straight to the command-line parser and checks what comes back: filled
 * options, or a one-line error. The lists start at the first flag, with no program name in front.
 * Overrides given with --set take two steps: ParseCommandLine splits the pair and stores it, and
 * CheckSettingOverrides then judges key and value, so a bad port parses cleanly and is reported
 * only by the second call. The larger tests are tables of rows run through one loop, and each test
 * builds its own arguments, so no options carry over from one to the next.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/player_files.h"

namespace app {
namespace {

TEST(CommandLine, ParsesKnownFlagsInBothForms) {
  ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed=7", "--profile", "alice",
                                    "--set", "gameServerPort=3001"});
  // Streaming *r.error is fine here although it is empty on success: googletest evaluates the
  // message only when the assertion fails.
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_TRUE(r.options.seedGiven);
  EXPECT_EQ(r.options.profile, "alice");
  // Stops the test before the [0] reads below, which would run past the end of an empty list. The
  // value stays text at this stage: "3001", not a number.
  ASSERT_EQ(r.options.settings.size(), 1u);
  EXPECT_EQ(r.options.settings[0].first, "gameServerPort");
  EXPECT_EQ(r.options.settings[0].second, "3001");

  // Friends may be repeated and comma-separated at once; the friend challenge takes the same login.
  ParseResult social = ParseCommandLine({"--headless", "--autoplay", "--online", "--social-identity", "Ana Lee",
                                         "--social-friend=Bo Kim", "--social-friend", "Cy Roe, Di Ash",
                                         "--friend-challenge", "friend:Bo Kim"});
  ASSERT_FALSE(social.error) << *social.error;
  EXPECT_EQ(social.options.socialIdentity, "Ana Lee");
  // Two uses of the flag give three friends: the second value is split at its comma and the blank
  // before "Di Ash" is dropped. The order is that of the command line.
  EXPECT_EQ(social.options.socialFriends, (std::vector<std::string>{"Bo Kim", "Cy Roe", "Di Ash"}));
  EXPECT_EQ(social.options.friendChallenge, "friend:Bo Kim");
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
  // A row needs at least one argument, because the loop prints args[0] when it fails. The row with
  // 41 letters has the form of a first and a last name, so only its length is left to refuse.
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
      {"--election", "XYZ"},          // not a party of the election
      {"--social-identity", "Ana"},   // a first and a last name
      {"--social-identity", "Ana " + std::string(41, 'e')},
      {"--social-friend", "Bo Kim,"},  // an empty name in the list
      {"--social-friend", "Bo Kim,Cy"},
      {"--friend-challenge", "wave"},  // not a role
      {"--social-login", "Ana Lee"},   // --social-identity names the social login
      {"--befriend", "Bo Kim"},        // --social-friend names the friends
  };
  for (const auto& args : bad) {
    ParseResult r = ParseCommandLine(args);
    // ASSERT, not EXPECT: the next line dereferences the error, which a wrongly accepted row would
    // not have.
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
  // Without --players the count is 2, and --autoplay is accepted without --headless.
  EXPECT_EQ(ParseCommandLine({"--autoplay"}).options.players, 2);
}

TEST(CommandLine, AValueStartingWithTwoDashesIsAMissingValue) {
  ParseResult r = ParseCommandLine({"--profile", "--headless", "--frames", "1"});
  ASSERT_TRUE(r.error);
  EXPECT_EQ(*r.error, "--profile needs a value: --profile NAME");
  EXPECT_EQ(r.options.profile, "default");  // no profile named "--headless"
  // One dash is a value (a negative angle); "=" says outright that "--..." is meant.
  r = ParseCommandLine({"--sandbox", "--aim", "-30", "--striker-shift=-2"});
  ASSERT_FALSE(r.error) << *r.error;
  // Exact comparison works because -30 and -2 have exact float values.
  EXPECT_EQ(r.options.aim, -30.0f);
  EXPECT_EQ(r.options.strikerShift, -2.0f);
  EXPECT_EQ(ParseCommandLine({"--screenshot=--odd.png"}).options.screenshot, "--odd.png");
}

TEST(CommandLine, FlagsThatWouldDoNothingOrNeverEndAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // the start of the error line
  };
  // Rows that break more than one rule also fix which one is reported. --from-login alone lacks
  // both --headless and --autoplay, and the error must name --headless; once --headless is there,
  // it names --autoplay. Reordering the parser's checks can therefore break rows here.
  const Case refused[] = {
      {{"--headless"}, "--headless needs --frames, --autoplay or --tutorial"},
      {{"--headless", "--seed", "3"}, "--headless needs --frames, --autoplay or --tutorial"},
      {{"--headless", "--sandbox"}, "--headless needs --frames, --autoplay or --tutorial"},
      {{"--headless", "--frames", "9", "--screenshot", "a.png"},
       "--headless does nothing with --screenshot"},
      {{"--frames", "60"}, "--frames needs --headless"},
      {{"--social-friend", "Bo Kim"}, "--social-friend needs --social-identity"},
      {{"--headless", "--autoplay", "--social-identity", "Ana Lee", "--friend-challenge", "login"},
       "--friend-challenge needs --online"},
      {{"--headless", "--autoplay", "--online", "--friend-challenge", "accept"},
       "--friend-challenge needs --social-identity"},
      {{"--headless", "--autoplay", "--frames", "60"}, "--frames does nothing with --autoplay"},
      {{"--from-login"}, "--from-login needs --headless"},
      {{"--headless", "--frames", "9", "--from-login"}, "--from-login needs --autoplay"},
      {{"--autoplay", "--from-login"}, "--from-login needs --headless"},
      {{"--headless", "--autoplay", "--from-login", "--matches", "5"},
       "--from-login does nothing with --matches"},
      {{"--headless", "--frames", "9", "--matches", "5"}, "--matches needs --autoplay"},
      {{"--autoplay", "--matches", "5"}, "--matches needs --headless"},
      {{"--players", "4"}, "--players needs --autoplay"},
      {{"--headless", "--frames", "9", "--players", "4"}, "--players needs --autoplay"},
      {{"--after", "2"}, "--after needs --screenshot"},
      {{"--headless", "--autoplay", "--election", "PTI"}, "--election needs --online"},
      {{"--headless", "--autoplay", "--online", "--election", "PTI", "--mode", "arcade"},
       "--election does nothing with --mode"},
      {{"--sandbox", "--pull", "0.5"}, "--pull needs --aim"},
      {{"--striker-shift", "1"}, "--striker-shift needs --aim"},
      {{"--headless", "--frames", "9", "--size", "720x1280"},
       "--size does nothing with --headless"},
      {{"--demo", "--sandbox"}, "--demo does nothing with --sandbox"},
      {{"--demo", "--autoplay"}, "--demo does nothing with --autoplay"},
      {{"--autoplay", "--aim", "10"}, "--autoplay does nothing with --aim"},
      {{"--tutorial"}, "--tutorial needs --headless"},
      {{"--headless", "--tutorial", "--autoplay"}, "--tutorial does nothing with --autoplay"},
      {{"--headless", "--tutorial", "--frames", "9"}, "--tutorial does nothing with --frames"},
  };
  for (const Case& c : refused) {
    ParseResult r = ParseCommandLine(c.args);
    // Adds the row's arguments to a failure message, since the assertions below do not say which
    // row they belong to.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ASSERT_TRUE(r.error);
    // rfind with position 0 can match only at the start, so this is a prefix test: the rest of the
    // error line may change freely.
    EXPECT_EQ(r.error->rfind(c.error, 0), 0u) << *r.error;
    EXPECT_EQ(r.error->find('\n'), std::string::npos);
  }

  // Counterparts to the refused rows: --players 4 fails alone but passes beside --autoplay. The
  // last row has no --autoplay and passes only because of --help.
  const std::vector<std::vector<std::string>> accepted = {
      {},
      {"--headless", "--frames", "120"},
      {"--headless", "--frames", "120", "--sandbox", "--aim", "30", "--pull", "1"},
      {"--headless", "--autoplay", "--seed", "5", "--players", "4", "--matches", "200"},
      {"--headless", "--autoplay", "--from-login", "--players", "4"},
      {"--headless", "--tutorial", "--seed", "7", "--profile", "learner"},
      {"--autoplay", "--players", "4", "--size", "720x1280"},
      {"--screenshot", "a.png", "--after", "3", "--autoplay", "--players", "4"},
      {"--screenshot", "a.png", "--aim", "30", "--striker-shift", "1", "--pull", "0.8"},
      {"--profile", "bob", "--set", "gameServerPort=3001", "--sandbox"},
      {"--help", "--players", "4"},  // help is shown whatever else is given
  };
  for (const auto& args : accepted) {
    ParseResult r = ParseCommandLine(args);
    // EXPECT lets the loop go on, so one run reports every row that was wrongly refused.
    EXPECT_FALSE(r.error) << ::testing::PrintToString(args) << ": " << *r.error;
  }
}

TEST(CommandLine, AimAloneOpensThePracticeBoard) {
  // Headless, a scene is built only for the demo or the practice board: --aim without
  // --sandbox would otherwise tap an empty scene.
  ParseResult r = ParseCommandLine({"--headless", "--frames", "60", "--aim", "45"});
  ASSERT_FALSE(r.error) << *r.error;
  // The arguments hold no --sandbox; the parser switches the option on itself because of --aim.
  EXPECT_TRUE(r.options.sandbox);
}

TEST(CommandLine, SetPairsTheShippedSettingsRefuseAreReported) {
  struct Case {
    const char* pair;
    const char* problem;  // empty: accepted
  };
  // The port rows sit around the limits: 65535 is the last one accepted, 0 is just below the
  // first. 3o00 has a letter o in it and must be reported as no whole number, not as out of range.
  const Case cases[] = {
      {"gameServerPort=3001", ""},
      {"gameServerPort=65535", ""},
      {"gameServerPort=99999", "setting 'gameServerPort' must be a TCP port from 1 to 65535"},
      {"gameServerPort=0", "setting 'gameServerPort' must be a TCP port from 1 to 65535"},
      {"gameServerPort=3o00", "setting 'gameServerPort' must be a whole number"},
      {"backendBaseUrl=http://10.0.0.5:8080/", ""},
      {"backendBaseUrl=http://10.0.0.5:8080",
       "setting 'backendBaseUrl' must be empty or an address ending in \"/\""},
      {"backendBaseUrl=", ""},
      {"graphApiHost=http://10.0.0.5/graph/", "setting 'graphApiHost' must be an address without"},
      {"gameServerHots=10.0.0.5", "unknown setting 'gameServerHots'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    ParseResult r = ParseCommandLine({"--set", c.pair});
    // Refused pairs must get through here too: the parser does not judge the value.
    ASSERT_FALSE(r.error) << *r.error;
    std::vector<std::string> problems = CheckSettingOverrides(r.options);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
      // Steps past the '=' to the value: in "gameServerPort=99999" it is at index 14, so the
      // search is for "99999". Every refused row needs an '=' and a value that is not empty and
      // does not occur in the message by chance; a port value of "5" would be found in "65535".
      EXPECT_EQ(problems[0].find(c.pair + std::string(c.pair).find('=') + 1), std::string::npos)
          << "the line names the key, not the value";
    }
  }
}

TEST(CommandLine, HelpListsEveryFlag) {
  std::string help = HelpText();
  // A plain substring search: it fixes that these names appear in the help, not their order or
  // wording. A new flag is checked only once it is added to this list.
  for (const char* flag : {"--help", "--headless", "--frames", "--seed", "--profile", "--set"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace app
