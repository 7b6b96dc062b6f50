// The command line of `carrom`: a table of flags, each with its help text, parsed into
// Options, and a table of how flags combine. An unknown flag, a bad or missing value, or a
// flag that would do nothing with the others given is a one-line error (exit code 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  std::int64_t frames = -1;  // headless: frames to run; -1 runs until the game quits
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string profile = "default";
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
  std::string screenshot;    // --screenshot: write the frame shown after `after` seconds here
  double after = 1.0;        // seconds of game time before the screenshot
  int width = 540;           // window or screenshot size in pixels (portrait by default)
  int height = 960;
  bool demo = false;         // show the development demo scene
  bool sandbox = false;      // the shot sandbox: one striker, the touch controls, the real board
  std::optional<float> aim;  // sandbox: tap the board at this aim angle (degrees) after the start
  float strikerShift = 0;    // sandbox, with aim: first drag the striker this far along its baseline
  std::optional<float> pull;  // sandbox, with aim: then pull the power knob this far and let go
  bool autoplay = false;      // an offline match in which the computer also plays this seat
  int players = 2;            // autoplay: players in the match (2 or 4)
  int matches = 1;            // headless autoplay: matches to play, one seed after another
  bool fromLogin = false;     // headless autoplay: start on the login screen and tap through
  bool online = false;        // headless autoplay: play one online match from the sign-in
  int skipTurns = 0;          // online autoplay: this seat's first turns left alone
  bool arcade = false;        // online autoplay: an arcade table instead of a standard one
  std::string election;       // online autoplay: play for this party in an election room
  std::string friendChallenge;  // online autoplay: after the social login, this friend-challenge role (friend_challenge_autoplay.h)
  bool tutorial = false;      // headless: play the tutorial by scripted touches
  std::string screen;         // screenshot: the screen or state to capture (screen_capture.h)
  std::string onlineShots;    // window: run the online route, a PNG of each stage in this folder
  std::string socialIdentity;              // log in to the social network as this person
  std::vector<std::string> socialFriends;  // and befriend these people
};

struct ParseResult {
  Options options;
  std::optional<std::string> error;  // set when the command line is unusable
};

/// Parses argv (without the program name).
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The --help text: every flag with its argument and meaning.
std::string HelpText();

}  // namespace app
