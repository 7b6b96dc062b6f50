#include "app/demo_ui.h"

namespace app {

void BuildDemoUi(engine::Engine&) {}

}  // namespace app
