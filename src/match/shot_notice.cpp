// ShotNotice: the wording of a shot's penalty.
#include "match/shot_notice.h"

#include <string_view>

namespace match {

namespace {

std::string Lead(ShotPenalty::Reason reason, ShotBy shooter) {
  using Reason = ShotPenalty::Reason;
  const std::string_view foul = shooter == ShotBy::Self      ? "Foul"
                                : shooter == ShotBy::Partner ? "Partner's foul"
                                                             : "Opponent's foul";
  switch (reason) {
    case Reason::Striker:
      return std::string(foul) + ": striker pocketed";
    case Reason::WrongColour:
      return std::string(foul) + ": wrong colour pocketed";
    case Reason::QueenNotCovered:
      return "Queen not covered";
    case Reason::QueenTooEarly:
      return "Queen too early";
    case Reason::LastDiscFirst:
      return "Last disc before the queen";
    case Reason::None:
      break;
  }
  return "";
}

}  // namespace

std::string ShotNotice(const ShotPenalty& penalty, ShotBy shooter) {
  using Reason = ShotPenalty::Reason;
  std::string line = Lead(penalty.reason, shooter);
  if (line.empty()) return line;
  // The shooter's discs are this device's colour unless the other side shot.
  const std::string own = shooter == ShotBy::Opponent ? "their" : "your";
  const std::string other = shooter == ShotBy::Opponent ? "your" : "their";
  // The discs that went back. When each side lost one the words are few, so that the
  // longest line still fits the error bar in two lines.
  const bool eachSide = penalty.ownDiscBack && penalty.otherDiscBack;
  std::string discs;
  if (eachSide) {
    discs = penalty.queenBack ? "two discs" : "a disc of each side";
  } else if (penalty.ownDiscBack) {
    discs = "one of " + own + " discs";
  } else if (penalty.otherDiscBack) {
    discs = other + " last disc";
  }
  if (penalty.queenBack && !discs.empty()) return line + ", the queen and " + discs + " go back";
  if (penalty.queenBack) {
    // A lead that names the queen already says which piece goes back.
    const bool queenLead =
        penalty.reason == Reason::QueenNotCovered || penalty.reason == Reason::QueenTooEarly;
    return line + (queenLead ? ", it goes back" : ", the queen goes back");
  }
  if (discs.empty()) return line;
  return line + ", " + discs + (eachSide ? " goes back" : " returns");
}

}  // namespace match
