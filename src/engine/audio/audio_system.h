// The audio device: opened once at start-up where sound is wanted. Without a device
// (headless, or no sound card) the game runs silent; audio sources still keep time.
#pragma once

namespace engine::audio {

/// Opens the output device when `withDevice` is true. Returns true when sound will play.
bool Open(bool withDevice);
/// Closes the device; safe to call when it was never opened.
void Close();

}  // namespace engine::audio
