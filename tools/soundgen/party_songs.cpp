#include "party_songs.h"

#include <array>
#include <string>

namespace soundgen {

namespace {

// Music sits below the effects, as the replay music does.
constexpr double kSongPeak = 0.32;
constexpr int kRest = -1;
constexpr int kBars = 4;
constexpr int kEighthsPerBar = 8;

enum class Lead { Brass, Pluck, Bell, Reed };

// A lead voice of the given kind on `midi`; `length` in seconds shapes how long it rings.
Voice LeadVoice(Lead kind, int midi, double length) {
  Voice v;
  v.frequency = NoteHz(midi);
  switch (kind) {
    case Lead::Brass:  // a sawtooth's harmonics, the higher ones fading faster
      v.attack = 0.018;
      for (int h = 1; h <= 7; ++h)
        v.partials.push_back(
            {static_cast<double>(h), 1.0 / h, (length + 0.1) / (1.0 + 0.4 * (h - 1))});
      v.vibratoHz = 5.0;
      v.vibratoDepth = 0.003;
      break;
    case Lead::Pluck:  // a bright, quickly dying string
      v.attack = 0.002;
      v.partials = {{1.0, 1.0, 0.35}, {2.0, 0.5, 0.15}, {3.0, 0.3, 0.08}, {4.0, 0.15, 0.05}};
      break;
    case Lead::Bell:  // glockenspiel-like partials
      v.attack = 0.002;
      v.partials = {{1.0, 1.0, 0.6}, {2.76, 0.3, 0.2}, {5.4, 0.1, 0.08}, {2.0, 0.2, 0.35}};
      break;
    case Lead::Reed:  // odd harmonics, held: a clarinet-like tone
      v.attack = 0.03;
      for (int h = 1; h <= 9; h += 2)
        v.partials.push_back({static_cast<double>(h), 1.0 / (h * 1.3), length + 0.2});
      v.vibratoHz = 5.5;
      v.vibratoDepth = 0.004;
      break;
  }
  return v;
}

struct SongSpec {
  std::string name;
  double bpm;
  Lead lead;
  int transpose;                                   // semitones added to every note
  std::array<int, kBars> roots;                    // bass note of each bar
  std::array<std::array<int, 3>, kBars> chords;    // off-beat chord of each bar
  std::array<int, kBars * kEighthsPerBar> melody;  // eighth notes; kRest holds the last
  bool drums;                                      // a kick and a snare-like noise
};

void Kick(Buffer& b, double at) {
  Voice kick;
  kick.frequency = 115;
  kick.glideTo = 45;
  kick.glideTime = 0.08;
  kick.attack = 0.001;
  kick.partials = {{1.0, 1.0, 0.08}};
  AddVoice(b, kick, at, 0.25, 0.6);
}

Buffer Render(const SongSpec& s) {
  const double beat = 60.0 / s.bpm;
  const double eighth = beat / 2;
  const double bar = beat * 4;
  const double ring = 1.6;
  Buffer b(static_cast<size_t>(Samples(bar * kBars + ring)), 0.0);
  for (int m = 0; m < kBars; ++m) {
    const double t0 = m * bar;
    Voice bass = LeadVoice(Lead::Pluck, s.roots[m] + s.transpose - 12, beat);
    bass.partials = {{1.0, 1.0, 0.45}, {2.0, 0.3, 0.2}};
    for (int q = 0; q < 4; ++q) AddVoice(b, bass, t0 + q * beat, beat, q % 2 ? 0.35 : 0.55);
    for (int q = 0; q < 4; ++q)
      for (int note : s.chords[m])
        AddVoice(b, LeadVoice(Lead::Pluck, note + s.transpose, eighth), t0 + q * beat + eighth,
                 eighth, 0.12);
    if (s.drums) {
      for (int q = 0; q < 4; q += 2) Kick(b, t0 + q * beat);
      for (int q = 1; q < 4; q += 2)
        AddNoiseBurst(b, t0 + q * beat, 0.12, 1800, 0.9, 0.05, 0.35,
                      500u + static_cast<std::uint32_t>(m * 4 + q));
    }
    for (int e = 0; e < 8; ++e)  // a light shaker on the eighths
      AddNoiseBurst(b, t0 + e * eighth, 0.04, 7000, 1.5, 0.012, e % 2 ? 0.06 : 0.1,
                    900u + static_cast<std::uint32_t>(m * 8 + e));
  }
  // The melody: each note lasts until the next one starts (rests extend it).
  const int count = kBars * kEighthsPerBar;
  for (int e = 0; e < count; ++e) {
    if (s.melody[e] == kRest) continue;
    int next = e + 1;
    while (next < count && s.melody[next] == kRest) ++next;
    const double length = (next - e) * eighth + (next == count ? ring : 0.0);
    AddVoice(b, LeadVoice(s.lead, s.melody[e] + s.transpose, length), e * eighth, length, 0.5);
  }
  // A closing chord on the tonic rings out.
  const double end = bar * kBars;
  for (int note : s.chords[0])
    AddVoice(b, LeadVoice(Lead::Bell, note + s.transpose + 12, ring), end, ring, 0.18);
  AddVoice(b, LeadVoice(Lead::Pluck, s.roots[0] + s.transpose - 12, ring), end, ring, 0.5);
  LowPass(b, 6000);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.5);
  Normalize(b, kSongPeak);
  return b;
}

constexpr int R = kRest;

// I-IV-V-I and relatives in C; each party transposes to a key of its own.
constexpr std::array<int, kBars> kRootsIVV = {48, 53, 55, 48};
constexpr std::array<std::array<int, 3>, kBars> kChordsIVV = {
    {{60, 64, 67}, {60, 65, 69}, {59, 62, 67}, {60, 64, 67}}};
constexpr std::array<int, kBars> kRootsMinor = {45, 41, 43, 45};  // Am F G Am
constexpr std::array<std::array<int, 3>, kBars> kChordsMinor = {
    {{57, 60, 64}, {57, 60, 65}, {59, 62, 67}, {57, 60, 64}}};

// The melodies are laid out two bars a line, so each line reads as the music does.
// clang-format off
std::vector<SongSpec> Songs() {
  return {
      // PTI: bright brass over drums, fast, in D.
      {"election_pti_1", 138, Lead::Brass, 2, kRootsIVV, kChordsIVV,
       {72, R, 72, 74, 76, R, 79, R, 77, R, 76, 74, 72, R, 69, R,
        71, R, 74, R, 79, R, 77, 76, 72, R, R, R, R, R, 79, R}, true},
      {"election_pti_2", 138, Lead::Brass, 2, kRootsIVV, kChordsIVV,
       {79, 79, 76, R, 79, 79, 76, R, 77, 76, 74, R, 72, R, 74, R,
        74, 76, 77, R, 79, R, 83, R, 84, R, R, R, 72, R, R, R}, true},
      {"election_pti_3", 138, Lead::Pluck, 2, kRootsIVV, kChordsIVV,
       {67, 72, 76, 72, 67, 72, 76, 79, 69, 72, 77, 72, 69, 72, 77, 81,
        71, 74, 79, 74, 71, 74, 79, 83, 84, R, 79, R, 76, R, 72, R}, true},
      // PML: a lilting reed at a walking pace, in F.
      {"election_pml_1", 104, Lead::Reed, 5, kRootsIVV, kChordsIVV,
       {67, R, R, 69, 67, R, 64, R, 65, R, 69, R, 72, R, R, R,
        71, R, 69, 67, 65, R, 62, R, 64, R, R, R, 60, R, R, R}, false},
      {"election_pml_2", 104, Lead::Reed, 5, kRootsIVV, kChordsIVV,
       {60, R, 64, R, 67, R, 72, R, 69, R, 65, R, 69, R, 72, 74,
        74, R, 71, R, 67, R, 71, 74, 72, R, R, R, R, R, R, R}, false},
      // PPP: a minor-key march with drums, in B minor.
      {"election_ppp_1", 120, Lead::Brass, 2, kRootsMinor, kChordsMinor,
       {69, R, 69, 69, 72, R, 69, R, 65, R, 69, R, 72, R, 77, R,
        74, R, 71, R, 67, R, 71, 74, 76, R, R, R, 69, R, R, R}, true},
      {"election_ppp_2", 120, Lead::Pluck, 2, kRootsMinor, kChordsMinor,
       {76, 74, 72, 71, 69, R, 64, R, 65, 69, 72, 69, 77, R, 72, R,
        74, 72, 71, 69, 67, R, 71, R, 69, R, 64, R, 69, R, R, R}, true},
      {"election_ppp_3", 120, Lead::Reed, 2, kRootsMinor, kChordsMinor,
       {64, R, R, R, 69, R, 72, R, 72, R, R, 69, 65, R, R, R,
        67, R, 71, R, 74, R, 72, 71, 69, R, R, R, R, R, R, R}, true},
      // MQM: bells on a calm pentatonic line, in G.
      {"election_mqm_1", 96, Lead::Bell, 7, kRootsIVV, kChordsIVV,
       {72, R, 74, R, 76, R, 79, R, 81, R, 79, R, 76, R, R, R,
        74, R, 76, R, 79, R, 76, 74, 72, R, R, R, R, R, R, R}, false},
      {"election_mqm_2", 96, Lead::Bell, 7, kRootsIVV, kChordsIVV,
       {79, 76, 74, 72, 74, R, 76, R, 81, 79, 76, 74, 76, R, R, R,
        74, 76, 79, R, 81, R, 84, R, 79, R, 76, R, 72, R, R, R}, false},
  };
}
// clang-format on

}  // namespace

std::vector<Sound> RenderPartySongs() {
  std::vector<Sound> sounds;
  for (const SongSpec& spec : Songs()) sounds.push_back({spec.name, Render(spec)});
  return sounds;
}

}  // namespace soundgen
