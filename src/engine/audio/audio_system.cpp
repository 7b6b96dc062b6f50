#include "engine/audio/audio_system.h"

namespace engine::audio {

bool Open(bool) { return false; }
void Close() {}

}  // namespace engine::audio
