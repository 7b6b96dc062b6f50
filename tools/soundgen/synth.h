// Building blocks of the sound generator: a mono buffer of samples, oscillators, envelopes
// and filters. Everything is plain double arithmetic and a seeded noise source, so the
// same build writes the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Mono samples, nominally -1..1.
using Buffer = std::vector<double>;

/// Samples in `seconds`.
int Samples(double seconds);
/// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(int midi);

/// A voice drawn into a buffer: partials of a base frequency, each with its own amplitude
/// and exponential decay, under a smooth attack.
struct Partial {
  double ratio;  // of the base frequency
  double amplitude;
  double decay;  // seconds for the partial to fall to 1/e
};
struct Voice {
  double frequency = 440;
  double attack = 0.002;   // seconds of raised-cosine rise: no click at the onset
  double glideTo = 0;      // end frequency of an exponential glide (0: none)
  double glideTime = 0.1;  // seconds of the glide
  double vibratoHz = 0;
  double vibratoDepth = 0;  // fraction of the frequency
  std::vector<Partial> partials;
};

/// Adds `voice` at `start` seconds for `length` seconds, scaled by `gain`. With `wrap` the
/// part past the end of the buffer continues at its beginning (seamless loops).
void AddVoice(Buffer& out, const Voice& voice, double start, double length, double gain,
              bool wrap = false);

/// Adds a burst of filtered noise: band-pass around `centerHz` with quality `q`.
void AddNoiseBurst(Buffer& out, double start, double length, double centerHz, double q,
                   double decay, double gain, std::uint32_t seed, bool wrap = false);

/// A raised-cosine fade over the first and last `seconds` (ends exactly at zero).
void FadeEdges(Buffer& out, double fadeIn, double fadeOut);
/// Removes any constant offset.
void RemoveDc(Buffer& out);
/// Scales so the largest magnitude is `peak`.
void Normalize(Buffer& out, double peak);
/// A gentle one-pole low-pass (softens harsh highs).
void LowPass(Buffer& out, double cutoffHz, bool wrap = false);

/// Writes 16-bit mono PCM. Returns false (and says why on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& samples);

}  // namespace soundgen
