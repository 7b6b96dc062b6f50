/*
 * Turns note descriptions and seeded noise into samples by adding them onto a shared buffer, then
 * shapes the finished mix in place and stores it as 16-bit PCM. Mixing is purely additive, so
 * overlapping notes can exceed full scale until the level is set by a later pass. The order of
 * those passes matters: offset removal belongs before the edge fades, since subtracting a mean
 * afterwards would lift the ends off zero, and level setting goes last because filtering and
 * fading change the peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace soundgen {

// Rounds to the nearest sample, so 0.012 s gives 529.2 and thus 529.
int Samples(double seconds) {
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// Index into a buffer of `size` samples, wrapping or not; -1 when outside.
long Place(long i, long size, bool wrap) {
  // C++ keeps the sign of the dividend in %, hence the second step: with size 10, -3 stays -3,
  // then becomes 7. Size must not be zero; callers return early on an empty buffer.
  if (wrap) return ((i % size) + size) % size;
  return (i >= 0 && i < size) ? i : -1;
}

struct XorShift {
  std::uint32_t state;
  double Next() {  // uniform in -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

}  // namespace

void AddVoice(Buffer& out, const Voice& voice, double start, double length, double gain,
              bool wrap) {
  const long size = static_cast<long>(out.size());
  if (size == 0) return;
  const long first = Samples(start);
  const long count = Samples(length);
  // At most a quarter of the note, so a 0.02 s note closes over 0.005 s.
  const double release = std::min(0.01, length * 0.25);  // closes the note without a click
  // Phase is accumulated per partial instead of computed from t, because glide and vibrato change
  // the frequency and a direct product would make the wave jump.
  std::vector<double> phases(voice.partials.size(), 0.0);
  for (long n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double f = voice.frequency;
    if (voice.glideTo > 0) {
      const double k = std::min(1.0, t / voice.glideTime);
      // Moves by equal musical intervals in equal times: from 120 to 70 Hz, halfway gives about
      // 91.7 Hz, the geometric mean. After glideTime, k stays 1 and the end frequency holds.
      f = voice.frequency * std::pow(voice.glideTo / voice.frequency, k);
    }
    if (voice.vibratoHz > 0) f *= 1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoHz * t);
    double env = 1.0;
    if (t < voice.attack) env = 0.5 - 0.5 * std::cos(kPi * t / voice.attack);
    const double toEnd = length - t;
    if (toEnd < release) env *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, toEnd) / release);
    double v = 0;
    for (size_t p = 0; p < voice.partials.size(); ++p) {
      const Partial& partial = voice.partials[p];
      // Advanced even for a partial skipped below, so one that glides back under the limit resumes
      // at the right phase.
      phases[p] += kTwoPi * f * partial.ratio / kSampleRate;
      // Partials above the Nyquist limit would alias into harsh tones: leave them out.
      if (f * partial.ratio >= kSampleRate * 0.45) continue;
      v += partial.amplitude * std::exp(-t / partial.decay) * std::sin(phases[p]);
    }
    const long i = Place(first + n, size, wrap);
    if (i >= 0) out[static_cast<size_t>(i)] += gain * env * v;
  }
}

void AddNoiseBurst(Buffer& out, double start, double length, double centerHz, double q,
                   double decay, double gain, std::uint32_t seed, bool wrap) {
  const long size = static_cast<long>(out.size());
  if (size == 0) return;
  // A zero state would stay zero under the shifts and yield a constant -1 instead of noise.
  XorShift rng{seed == 0 ? 0x9E3779B9u : seed};
  // A band-pass biquad (constant peak gain).
  const double w0 = kTwoPi * centerHz / kSampleRate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  // The middle feed-forward coefficient of this band-pass is zero, so the sum below has no x1
  // term.
  const double b0 = alpha / a0, b2 = -alpha / a0;
  const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  const long first = Samples(start);
  const long count = Samples(length);
  const double attack = 0.0005;
  for (long n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    const double x = rng.Next();
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    double env = std::exp(-t / decay);
    if (t < attack) env *= 0.5 - 0.5 * std::cos(kPi * t / attack);
    const double toEnd = length - t;
    if (toEnd < 0.002) env *= std::max(0.0, toEnd) / 0.002;
    const long i = Place(first + n, size, wrap);
    if (i >= 0) out[static_cast<size_t>(i)] += gain * env * y;
  }
}

void FadeEdges(Buffer& out, double fadeIn, double fadeOut) {
  const size_t in = std::min(out.size(), static_cast<size_t>(Samples(fadeIn)));
  const size_t outN = std::min(out.size(), static_cast<size_t>(Samples(fadeOut)));
  for (size_t i = 0; i < in; ++i)
    out[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
  for (size_t i = 0; i < outN; ++i) {
    // The last sample lands exactly on zero.
    const double k = static_cast<double>(i) / static_cast<double>(outN > 1 ? outN - 1 : 1);
    // Where the two fades overlap in a short buffer, both factors apply.
    out[out.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * k);
  }
}

void RemoveDc(Buffer& out) {
  if (out.empty()) return;
  double sum = 0;
  for (double v : out) sum += v;
  const double mean = sum / static_cast<double>(out.size());
  for (double& v : out) v -= mean;
}

void Normalize(Buffer& out, double peak) {
  double max = 0;
  for (double v : out) max = std::max(max, std::abs(v));
  // Silence is left as it is, avoiding a division by zero.
  if (max <= 0) return;
  for (double& v : out) v *= peak / max;
}

void LowPass(Buffer& out, double cutoffHz, bool wrap) {
  if (out.empty()) return;
  // Share of the gap to the input closed per sample: about 0.18 at 1400 Hz.
  const double k = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
  double y = 0;
  if (wrap) {
    // Run once to settle the filter on the loop's end, so the start joins it smoothly.
    for (double v : out) y += k * (v - y);
  }
  for (double& v : out) {
    y += k * (v - y);
    v = y;
  }
}

bool WriteWav(const std::string& path, const Buffer& samples) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
  }
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    file.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    file.write(b, 2);
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  file.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
  u32(36 + dataBytes);
  file.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  file.write("data", 4);
  u32(dataBytes);
  for (double v : samples) {
    const double clamped = std::clamp(v, -1.0, 1.0);
    // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, stored as 0x8001.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
  }
  // Flushed before the check, so errors from still-buffered data are reported too.
  file.flush();
  if (!file) {
    std::fprintf(stderr, "soundgen: writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace soundgen
