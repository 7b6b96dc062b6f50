// The line that explains a shot's penalty, worded from this device's side: the shooter's
// own discs are "your" discs unless the other side shot, every piece that went back is
// named, and a shot with nothing to explain gives no line. (That every line fits the
// error bar is tested with the bar itself.)
#include "match/shot_notice.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using Reason = ShotPenalty::Reason;

TEST(ShotNotice, NamesTheFoulAndWhatWentBackFromThisDevicesSide) {
  const struct {
    ShotPenalty penalty;
    ShotBy shooter;
    const char* line;
  } cases[] = {
      {{Reason::None, false, false, false}, ShotBy::Self, ""},
      {{Reason::None, true, true, false}, ShotBy::Self, ""},
      {{Reason::Striker, false, true, false},
       ShotBy::Self,
       "Foul: striker pocketed, one of your discs returns"},
      {{Reason::Striker, false, true, false},
       ShotBy::Partner,
       "Partner's foul: striker pocketed, one of your discs returns"},
      {{Reason::Striker, false, true, false},
       ShotBy::Opponent,
       "Opponent's foul: striker pocketed, one of their discs returns"},
      {{Reason::WrongColour, false, false, true},
       ShotBy::Opponent,
       "Opponent's foul: wrong colour pocketed, your last disc returns"},
      {{Reason::QueenNotCovered, true, false, false},
       ShotBy::Opponent,
       "Queen not covered, it goes back"},
      {{Reason::QueenTooEarly, true, false, false},
       ShotBy::Opponent,
       "Queen too early, it goes back"},
      {{Reason::LastDiscFirst, false, true, false},
       ShotBy::Opponent,
       "Last disc before the queen, one of their discs returns"},
      {{Reason::WrongColour, true, true, true},
       ShotBy::Self,
       "Foul: wrong colour pocketed, the queen and two discs go back"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShotNotice(c.penalty, c.shooter), c.line);
}

}  // namespace
}  // namespace match
