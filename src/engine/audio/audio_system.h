// The audio device: opened once at start-up where sound is wanted. Without a device
// (headless, or no sound card) the game runs silent; audio sources still keep time.
//
// Output: 44.1 kHz stereo through SDL2_mixer with 32 mixing channels, so many sounds play
// at once. Channels are handed out by the audio system itself, so one source stopping can
// never cut a sound that another source started on a reused channel.
// Sounds are the WAV files that the sound generator writes at build time: SoundsDirectory
// says where they are found.
// Dependencies: SDL2 audio, SDL2_mixer. Threads: main thread (SDL mixes on its own thread).
#pragma once

#include <string>

namespace engine::audio {

/// Opens the output device when `withDevice` is true. Returns true when sound will play.
bool Open(bool withDevice);
/// Closes the device; safe to call when it was never opened.
void Close();
/// True while a device is open.
bool IsOpen();

/// Master volume 0..1 over every source (the player's sound setting mutes with 0).
void SetMasterVolume(float volume);
float MasterVolume();

/// The folder of the game's sound files: $CARROM_SOUNDS_DIR when set, else "sounds"
/// next to the executable when it exists there (an installed or copied game), else the
/// build tree's generated folder.
std::string SoundsDirectory();

namespace detail {
/// A free mixing channel for a new sound, or -1 (every channel busy: the caller stays
/// silent). `owner` identifies the source until ReleaseChannel.
int AcquireChannel(const void* owner);
/// Gives a channel back, halting it if `owner` still holds it.
void ReleaseChannel(int channel, const void* owner);
/// Applies the master volume to a 0..1 volume, as the mixer's 0..128 scale.
int MixerVolume(float volume);
/// Changes whenever a device opens or closes, so clips drop mixer data of an old device.
int DeviceGeneration();
}  // namespace detail

}  // namespace engine::audio
