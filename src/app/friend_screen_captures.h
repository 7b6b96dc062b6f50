// The friend screens for --screen: the challenge screen's modes and tables, the seats of a
// friend challenge for two and four players, the friends list, the online notice, the
// challenge popup and the invitation panel, each with a few made-up friends (this build
// has no social login to bring real ones).
// Dependencies: screen_capture.h, social (the friend screens). Threads: main thread only.
#pragma once

#include <vector>

#include "app/screen_capture.h"

namespace app {

/// The friend-screen states, in the order --help lists them.
std::vector<CapturableScreen> FriendScreenCaptures();

bool CaptureChallengeScreen(CaptureStage& s);
bool CaptureFriendChallenge(CaptureStage& s);

}  // namespace app
