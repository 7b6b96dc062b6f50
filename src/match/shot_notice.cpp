// ShotNotice: the wording of a shot's penalty.
#include "match/shot_notice.h"

#include <string_view>
#include <vector>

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
  std::vector<std::string> back;  // the pieces that went back, the queen first
  if (penalty.queenBack) back.push_back("the queen");
  if (penalty.ownDiscBack) back.push_back("one of " + own + " discs");
  if (penalty.otherDiscBack) back.push_back(other + " last disc");
  if (back.empty()) return line;
  if (back.size() == 1) {
    // A lead that names the queen already says which piece goes back.
    const bool queenLead =
        penalty.reason == Reason::QueenNotCovered || penalty.reason == Reason::QueenTooEarly;
    if (penalty.queenBack) return line + (queenLead ? ", it goes back" : ", the queen goes back");
    return line + ", " + back.front() + " returns";
  }
  line += ", " + back.front();
  for (std::size_t i = 1; i < back.size(); ++i) {
    line += (i + 1 == back.size() ? " and " : ", ") + back[i];
  }
  return line + " go back";
}

}  // namespace match
