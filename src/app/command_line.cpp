/*
 * Turns the program's arguments into an options record or a one-line error, and writes the help
 * text from the same table that drives the parsing. Each argument is looked up in the flag table,
 * and that entry's callback checks the value and stores it. The names of the flags that were typed
 * are collected on the way, and a second table of rules is checked against them once all the
 * arguments are read. Parsing stops at the first bad argument, so at most one error is reported.
 * Both tables are built on first use and only read afterwards.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "app/friend_challenge_autoplay.h"
#include "app/screen_capture.h"
#include "engine/profile_paths.h"

namespace app {
namespace {

// One row of the flag table. A new flag needs only a row here to be parsed and listed in the help,
// plus rules in Combinations() if it depends on other flags.
struct Flag {
  const char* name;
  // Also decides how the parser reads the flag: with a name here the next argument is consumed as
  // its value, with nullptr a value given as --flag=VALUE is an error.
  const char* argument;  // nullptr for a flag without a value
  const char* help;
  // Applies the value; returns an error text or an empty string.
  std::function<std::string(Options&, const std::string&)> apply;
};

// "Ana Lee": a first and a last name (the last word), each 1-40 bytes, no control
// characters, as the social network keeps them.
bool IsPersonName(const std::string& text) {
  // The outer spaces come off first, so the text starts and ends with a non-space and the last
  // space found below has a word on each side of it.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t lastChar = text.find_last_not_of(' ');
  const std::string name = text.substr(first, lastChar - first + 1);
  // The last space splits the name, so "Ana Maria Lee" gives "Ana Maria" and "Lee". A single word
  // has no space left after the trim and is refused.
  const std::size_t space = name.rfind(' ');
  if (space == std::string::npos) return false;
  // Searching backwards from the split drops a whole run of spaces: "Ana   Lee" gives "Ana", not
  // "Ana" with two spaces behind it.
  const std::string given = name.substr(0, name.find_last_not_of(' ', space) + 1);
  const std::string family = name.substr(space + 1);
  // The bytes are read as unsigned because char may be signed: the bytes of a non-ASCII UTF-8
  // letter would then be negative, fall below 0x20 and get the name refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  // size() counts bytes, so a name in non-ASCII letters reaches the limit of 40 with fewer letters
  // than that.
  return !given.empty() && given.size() <= 40 && !family.empty() && family.size() <= 40;
}

// "Bo Kim, Cy Roe" -> {"Bo Kim", "Cy Roe"}: each part without its outer spaces. A name
// has no commas, so one value may carry several; an empty part stays, for the check to refuse.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (true) {
    // With no comma left, find returns npos and min turns it into the text's length, which marks
    // the last part. A comma at the very end leaves at equal to the length, where substr still
    // gives an empty string: "Bo Kim," yields "Bo Kim" and "".
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    const std::size_t first = part.find_first_not_of(' ');
    // A part of spaces only has no first non-space, so it is pushed as an empty string instead of
    // being passed to substr with npos.
    names.push_back(first == std::string::npos ? std::string() : part.substr(first, part.find_last_not_of(' ') - first + 1));
    if (comma == text.size()) return names;
    at = comma + 1;
  }
}

// Accepts the text only if the number takes up all of it: "12x" stops before the x and fails, and
// so do a leading space or plus sign, which from_chars does not skip. It ignores the locale, so
// the decimal mark is a point. On "12x" the 12 has already been written to out, so a caller must
// not use out after false.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// "WxH" with each side 64..8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Cuts at the first x of either case. In "64x64x64" the second part is then "64x64", which
  // ParseNumber refuses.
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  // Both sides are checked before either output is written, so a refused size leaves the caller's
  // width and height as they were.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// The table is a function-local static: it is built once, at the first call, and stays in place
// until the program ends, so the parser may keep a pointer to a row. The order of the rows is the
// order in the help text.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--help", nullptr, "show this help and exit",
       [](Options& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
      {"--headless", nullptr, "run without a window or sound, in virtual time, as fast as possible (with --frames or --autoplay)",
       [](Options& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--frames", "N", "headless, without --autoplay: stop after N frames",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.frames) || o.frames < 0) return fmt::format("--frames needs a whole number >= 0, not '{}'", v);
         return std::string();
       }},
      {"--seed", "S", "seed every random draw with S, so a run can be repeated exactly",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.seed)) return fmt::format("--seed needs a whole number >= 0, not '{}'", v);
         // Kept apart from the number, so that a seed equal to the option's initial value can
         // still be told from no seed at all.
         o.seedGiven = true;
         return std::string();
       }},
      {"--profile", "NAME", "use the player profile NAME (letters, digits, - and _; default 'default')",
       [](Options& o, const std::string& v) {
         if (!engine::IsValidProfileName(v)) return fmt::format("--profile needs 1-64 letters, digits, '-' or '_', not '{}'", v);
         o.profile = v;
         return std::string();
       }},
      {"--set", "KEY=VALUE", "override one setting of assets/settings.json for this run",
       [](Options& o, const std::string& v) {
         auto eq = v.find('=');
         // The first equals sign splits the setting, so the value may hold more of them: "a=b=c"
         // sets a to "b=c". An empty value is accepted, an empty key is not.
         if (eq == std::string::npos || eq == 0) return fmt::format("--set needs KEY=VALUE, not '{}'", v);
         // Settings are appended in the order given, and a key named twice is stored twice.
         o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
         return std::string();
       }},
      {"--screenshot", "FILE", "draw offscreen (no display needed) and write the frame to FILE as PNG",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--screenshot needs a file name");
         o.screenshot = v;
         return std::string();
       }},
      {"--after", "SECONDS", "screenshot: game time to run before the picture is taken (default 1.0)",
       [](Options& o, const std::string& v) {
         // The range is written as a negated "inside" test because from_chars also reads "nan".
         // Each comparison with NaN is false, so this form refuses it, while "after < 0 or after >
         // 3600" would let it through. The other fractional options are checked the same way.
         if (!ParseNumber(v, o.after) || !(o.after >= 0.0 && o.after <= 3600.0)) {
           return fmt::format("--after needs seconds from 0 to 3600, not '{}'", v);
         }
         return std::string();
       }},
      {"--screen", "NAME", "screenshot: bring the game to this screen or state first (listed below)",
       [](Options& o, const std::string& v) {
         // The names come from the same module that writes the screen list at the end of the help,
         // so they are not repeated in this table.
         if (FindCapturableScreen(v) == nullptr) return fmt::format("--screen needs a screen listed by --help, not '{}'", v);
         o.screen = v;
         return std::string();
       }},
      {"--size", "WxH", "window or screenshot size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         if (!ParseSize(v, o.width, o.height)) return fmt::format("--size needs WxH, each 64 to 8192, not '{}'", v);
         return std::string();
       }},
      {"--demo", nullptr, "show the demo scene: the board, the pieces, lines and a few UI elements",
       [](Options& o, const std::string&) {
         o.demo = true;
         return std::string();
       }},
      {"--sandbox", nullptr, "practise shots (the default scene in the window and in screenshots): drag the striker, aim, pull the power knob",
       [](Options& o, const std::string&) {
         o.sandbox = true;
         return std::string();
       }},
      {"--aim", "DEGREES", "sandbox: tap the board at this aim angle after the start (0 = away from you, 90 = left)",
       [](Options& o, const std::string& v) {
         // Read into a local, so the option is assigned only after the range check has passed;
         // --pull does the same.
         float degrees = 0;
         if (!ParseNumber(v, degrees) || !(degrees >= -360.0f && degrees <= 360.0f)) {
           return fmt::format("--aim needs degrees from -360 to 360, not '{}'", v);
         }
         o.aim = degrees;
         o.sandbox = true;  // a scripted tap is always on the practice board
         return std::string();
       }},
      {"--striker-shift", "UNITS", "sandbox, with --aim: first drag the striker this far along its baseline (+ is left)",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.strikerShift) || !(o.strikerShift >= -10.0f && o.strikerShift <= 10.0f)) {
           return fmt::format("--striker-shift needs scene units from -10 to 10, not '{}'", v);
         }
         return std::string();
       }},
      {"--pull", "FRACTION", "sandbox, with --aim: then pull the power knob this far (0 to 1) and let go",
       [](Options& o, const std::string& v) {
         float pull = 0;
         if (!ParseNumber(v, pull) || !(pull >= 0.0f && pull <= 1.0f)) {
           return fmt::format("--pull needs a fraction from 0 to 1, not '{}'", v);
         }
         o.pull = pull;
         return std::string();
       }},
      {"--autoplay", nullptr, "an offline standard match in which the computer plays every seat; headless it prints each shot and the result",
       [](Options& o, const std::string&) {
         o.autoplay = true;
         return std::string();
       }},
      {"--tutorial", nullptr, "headless: play the tutorial with scripted touches from its first step to its finish, one line per step",
       [](Options& o, const std::string&) {
         o.tutorial = true;
         return std::string();
       }},
      {"--players", "N", "autoplay or --screen: 2 or 4 players (default 2)",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.players) || (o.players != 2 && o.players != 4)) {
           return fmt::format("--players needs 2 or 4, not '{}'", v);
         }
         return std::string();
       }},
      {"--from-login", nullptr, "headless autoplay: start on the login screen and tap through offline play, the lobby and the player count",
       [](Options& o, const std::string&) {
         o.fromLogin = true;
         return std::string();
       }},
      {"--online", nullptr, "headless autoplay: sign in, join the first online standard table and play this seat there; prints each shot with the board's digest and the result",
       [](Options& o, const std::string&) {
         o.online = true;
         return std::string();
       }},
      {"--skip-turns", "N", "online autoplay: leave this seat's first N turns alone, so the server's turn clock passes them",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.skipTurns) || o.skipTurns < 0 || o.skipTurns > 1000) {
           return fmt::format("--skip-turns needs a whole number from 0 to 1000, not '{}'", v);
         }
         return std::string();
       }},
      {"--mode", "MODE", "online autoplay: the table to join, standard (default) or arcade (both boards play at once until the arcade clock runs out)",
       [](Options& o, const std::string& v) {
         if (v != "standard" && v != "arcade") {
           return fmt::format("--mode needs standard or arcade, not '{}'", v);
         }
         // Assigned for both modes rather than set only for arcade, so in "--mode arcade --mode
         // standard" the later one wins.
         o.arcade = v == "arcade";
         return std::string();
       }},
      {"--election", "PARTY", "online autoplay: play for PARTY (PTI, PML, PPP or MQM) in an election room, as its Play button on the election screen does",
       [](Options& o, const std::string& v) {
         if (v != "PTI" && v != "PML" && v != "PPP" && v != "MQM") {
           return fmt::format("--election needs PTI, PML, PPP or MQM, not '{}'", v);
         }
         o.election = v;
         return std::string();
       }},
      {"--friend-challenge", "ROLE", "online autoplay: log in as --social-identity, then login (only), notice (challenge the first friend who comes online), friend:NAME (challenge NAME from the friends list), accept or decline (a friend's challenge)",
       [](Options& o, const std::string& v) {
         // The role check gives its own error text, which is passed on unchanged; the role is
         // stored only when that text is empty.
         std::string error = CheckFriendChallengeRole(v);
         if (error.empty()) o.friendChallenge = v;
         return error;
       }},
      {"--matches", "N", "headless autoplay: play N matches (seeds S, S+1, ...) and print a summary",
       [](Options& o, const std::string& v) {
         if (!ParseNumber(v, o.matches) || o.matches < 1 || o.matches > 100000) {
           return fmt::format("--matches needs a whole number from 1 to 100000, not '{}'", v);
         }
         return std::string();
       }},
      {"--online-shots", "DIR", "window: play the online route by itself (sign in as a guest, the lobby, the first table, the game) and save a PNG of the window at each stage in DIR",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--online-shots needs a folder");
         o.onlineShots = v;
         return std::string();
       }},
      {"--social-identity", "\"FIRST LAST\"", "the social network's login picks or creates this person instead of asking in its dialog",
       [](Options& o, const std::string& v) {
         if (!IsPersonName(v)) return fmt::format("--social-identity needs a first and a last name, each 1-40 bytes, not '{}'", v);
         o.socialIdentity = v;
         return std::string();
       }},
      {"--social-friend", "\"FIRST LAST\"", "with --social-identity: befriend this person at the login (may be repeated, or several comma-separated)",
       [](Options& o, const std::string& v) {
         // Each use of the flag adds to the list, so repeated flags and comma-separated names can
         // be mixed. An empty part, as in "Bo Kim,,Cy Roe", fails the name check and ends the
         // parsing with an error.
         for (const std::string& name : SplitNames(v)) {
           if (!IsPersonName(name)) return fmt::format("--social-friend needs a first and a last name, each 1-40 bytes, not '{}'", name);
           o.socialFriends.push_back(name);
         }
         return std::string();
       }},
  };
  return flags;
}

// How a flag depends on the others given with it. A flag that would do nothing in a
// combination is refused instead of being silently ignored, and so is a combination that
// would run for ever without a word.
enum class Relation {
  NeedsOneOf,  // at least one of `others` must be given too
  Excludes,    // none of `others` may be given
};

// A rule counts only while its own flag is among those given. The names must be spelled exactly as
// in Flags(): they are compared as text, and a rule for a misspelled flag would silently never
// apply.
struct Combination {
  const char* flag;
  Relation relation;
  // Within one NeedsOneOf rule any one of these is enough. Flags that are all required take a rule
  // each, as --online does for --headless and --autoplay.
  std::vector<const char*> others;
  const char* reason;  // why, completing the error line
};

// The order matters for the message, since the first broken rule is the one reported: "--online
// --skip-turns 3" is told that --online needs --headless. An exclusion is listed under one flag of
// the pair only, because it is found whichever of the two was typed first.
const std::vector<Combination>& Combinations() {
  static const std::vector<Combination> rules = {
      {"--headless", Relation::NeedsOneOf, {"--frames", "--autoplay", "--tutorial"},
       "without either it runs for ever and shows nothing"},
      {"--headless", Relation::Excludes, {"--screenshot"},
       "a screenshot is always drawn offscreen"},
      {"--frames", Relation::NeedsOneOf, {"--headless"}, "it counts headless frames only"},
      {"--frames", Relation::Excludes, {"--autoplay"}, "autoplay plays each match to its end"},
      {"--matches", Relation::NeedsOneOf, {"--headless"},
       "only a headless run plays several matches"},
      {"--matches", Relation::NeedsOneOf, {"--autoplay"}, "it counts autoplay matches"},
      {"--from-login", Relation::NeedsOneOf, {"--headless"},
       "only a headless run taps through the screens"},
      {"--from-login", Relation::NeedsOneOf, {"--autoplay"}, "it leads to an autoplay match"},
      {"--from-login", Relation::Excludes, {"--matches"}, "the route plays one match"},
      {"--online", Relation::NeedsOneOf, {"--headless"}, "only a headless run plays online by itself"},
      {"--online", Relation::NeedsOneOf, {"--autoplay"}, "it plays an autoplay match online"},
      {"--online", Relation::Excludes, {"--matches", "--from-login"}, "an online run plays one match from the sign-in"},
      {"--skip-turns", Relation::NeedsOneOf, {"--online"}, "only online turns have a clock that passes them"},
      {"--friend-challenge", Relation::NeedsOneOf, {"--online"}, "the challenge is part of an online run"},
      {"--friend-challenge", Relation::NeedsOneOf, {"--social-identity"}, "the challenge starts with a social login"},
      {"--mode", Relation::NeedsOneOf, {"--online"}, "it picks the online table to join"},
      {"--election", Relation::NeedsOneOf, {"--online"}, "it picks the party of an online election room"},
      {"--election", Relation::Excludes, {"--mode", "--players"}, "election rooms are two-player standard games"},
      {"--tutorial", Relation::NeedsOneOf, {"--headless"}, "only a headless run plays the tutorial by itself"},
      {"--tutorial", Relation::Excludes, {"--autoplay", "--frames", "--sandbox", "--aim", "--demo"},
       "the tutorial is a run of its own"},
      {"--players", Relation::NeedsOneOf, {"--autoplay", "--screen", "--online-shots"},
       "it seats the players of an autoplay match, a captured screen or the online route"},
      {"--screen", Relation::NeedsOneOf, {"--screenshot"}, "it names the screen to capture"},
      {"--screen", Relation::Excludes, {"--autoplay", "--sandbox", "--aim", "--demo"},
       "the named screen is a scene of its own"},
      {"--after", Relation::NeedsOneOf, {"--screenshot"}, "it times the screenshot"},
      {"--striker-shift", Relation::NeedsOneOf, {"--aim"}, "it scripts the shot that --aim starts"},
      {"--pull", Relation::NeedsOneOf, {"--aim"}, "it scripts the shot that --aim starts"},
      {"--size", Relation::Excludes, {"--headless"}, "a headless run has no window and no picture"},
      {"--demo", Relation::Excludes, {"--sandbox", "--aim", "--autoplay"},
       "each of them shows a scene of its own"},
      {"--autoplay", Relation::Excludes, {"--sandbox", "--aim"},
       "each of them shows a scene of its own"},
      {"--social-friend", Relation::NeedsOneOf, {"--social-identity"},
       "the person who befriends is the one --social-identity names"},
      {"--online-shots", Relation::Excludes,
       {"--headless", "--screenshot", "--autoplay", "--sandbox", "--aim", "--demo", "--tutorial"},
       "the online route runs in the window"},
  };
  return rules;
}

// "--a", "--a or --b", "--a, --b or --c".
std::string JoinFlags(const std::vector<const char*>& flags) {
  std::string text;
  for (size_t i = 0; i < flags.size(); ++i) {
    // The separator goes before each name but the first, and before the last it is " or ": three
    // flags give "--a, --b or --c", two give "--a or --b".
    if (i > 0) text += i + 1 == flags.size() ? " or " : ", ";
    text += flags[i];
  }
  return text;
}

// The first broken rule among the flags `given`, as one line; empty when none is broken.
std::string CheckCombinations(const std::set<std::string, std::less<>>& given) {
  // The set's transparent comparison (std::less<>) lets a string_view be looked up directly,
  // without building a std::string for each test.
  auto isGiven = [&given](const char* flag) { return given.contains(std::string_view(flag)); };
  for (const Combination& rule : Combinations()) {
    if (!isGiven(rule.flag)) continue;
    if (rule.relation == Relation::NeedsOneOf &&
        std::none_of(rule.others.begin(), rule.others.end(), isGiven)) {
      return fmt::format("{} needs {}: {}", rule.flag, JoinFlags(rule.others), rule.reason);
    }
    if (rule.relation == Relation::Excludes) {
      // Only the first clashing flag is named, in the order of the rule's list and not of the
      // command line.
      auto clash = std::find_if(rule.others.begin(), rule.others.end(), isGiven);
      if (clash != rule.others.end())
        return fmt::format("{} does nothing with {}: {}", rule.flag, *clash, rule.reason);
    }
  }
  return {};
}

}  // namespace

// Expects the arguments without the program's name, since anything that is not a known flag is an
// error. After an error the options hold just what was applied up to then, so they are meaningful
// only when the error is empty. A repeated flag replaces its earlier value, except --set and
// --social-friend, which collect.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  std::set<std::string, std::less<>> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    // Kept separately because the value itself may be empty: "--screenshot=" has to reach the
    // flag's own check, and "--help=" has to be refused, rather than both passing for a flag typed
    // without a value.
    bool inlineValue = false;
    // Only the first equals sign separates the name from the value, so "--set=KEY=VALUE" passes
    // "KEY=VALUE" on whole.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : Flags()) {
      if (name == f.name) flag = &f;
    }
    if (flag == nullptr) {
      result.error = fmt::format("unknown option '{}' (see --help)", args[i]);
      return result;
    }
    if (flag->argument != nullptr && !inlineValue) {
      // "--profile --headless" lacks the profile's name; it does not name a profile
      // "--headless". A value that does start with "--" is written --profile=VALUE.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        result.error = fmt::format("{} needs a value: {} {}", flag->name, flag->name, flag->argument);
        return result;
      }
      // Steps over the value too, so the loop does not take it for the next flag.
      value = args[++i];
    } else if (flag->argument == nullptr && inlineValue) {
      result.error = fmt::format("{} takes no value", flag->name);
      return result;
    }
    if (std::string error = flag->apply(result.options, value); !error.empty()) {
      result.error = error;
      return result;
    }
    // Holds the flags as typed, not what they switch on. --aim also turns the sandbox on in the
    // options, yet only "--aim" is recorded here, which is why the rules that exclude --sandbox
    // list --aim beside it.
    given.emplace(flag->name);
  }
  // Help asked for is shown whatever else the line holds.
  if (std::string error = result.options.help ? std::string() : CheckCombinations(given);
      !error.empty())
    result.error = error;
  return result;
}

std::string HelpText() {
  std::string text =
      "carrom - a carrom board game\n\n"
      "usage: carrom [options]\n\n"
      "options:\n";
  for (const Flag& f : Flags()) {
    std::string left = f.argument ? fmt::format("{} {}", f.name, f.argument) : std::string(f.name);
    // The left column is padded to 22 characters. A longer entry such as --friend-challenge ROLE,
    // with 23, is not cut but moves its help text to the right.
    text += fmt::format("  {:<22} {}\n", left, f.help);
  }
  text +=
      "\nA flag that would do nothing with the others given is refused (exit code 2).\n"
      "A value that starts with \"--\" is written --flag=VALUE.\n";
  return text + "\n" + CapturableScreensHelp();
}

}  // namespace app
