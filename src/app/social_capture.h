// Screenshot states of the social network's login dialog (--screen), for screen_capture:
// the dialog as it opens with the people listed, and its befriend page after a new person
// was created. Both need the social network of a running carrom-server (backendBaseUrl).
// Threads: main thread only.
#pragma once

#include "app/screen_capture.h"

namespace app {

bool SocialLoginDialog(CaptureStage& s);
bool SocialLoginFriends(CaptureStage& s);

}  // namespace app
