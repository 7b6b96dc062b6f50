// The UI half of the development demo scene (`carrom --demo`): a title, a few labels and a
// button that reacts to the pointer.
#pragma once

namespace engine {
class Engine;
}

namespace app {

void BuildDemoUi(engine::Engine& engine);

}  // namespace app
