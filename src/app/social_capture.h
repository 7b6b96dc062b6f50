// Screenshot states of the social network's login dialog (--screen), for screen_capture:
// the dialog as it opens with the people listed, and its befriend page after a new person
// was created. They use the social network of the configured backend (backendBaseUrl),
// else start a carrom-server of their own in a scratch folder.
// Threads: main thread only.
#pragma once

#include "app/screen_capture.h"

namespace app {

bool SocialLoginDialog(CaptureStage& s);
bool SocialLoginFriends(CaptureStage& s);

}  // namespace app
