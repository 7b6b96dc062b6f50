#include "sound_recipes.h"

#include <cmath>
#include <utility>

#include "party_songs.h"

namespace soundgen {

namespace {

// Peak levels, full scale = 1. Effects sit well below full scale so that many hits at once
// do not clip, bright sounds lower than dull ones (the ear finds highs louder), and the
// music lowest of all so that it stays in the background.
constexpr double kHitPeak = 0.5;
constexpr double kThudPeak = 0.55;
constexpr double kChimePeak = 0.35;
constexpr double kBuzzPeak = 0.22;
constexpr double kJinglePeak = 0.42;
constexpr double kMusicPeak = 0.32;

Buffer Silence(double seconds) {
  return Buffer(static_cast<size_t>(Samples(seconds)), 0.0);
}

// A wooden "tock": a few inharmonic modes of a struck block that die out fast, and a
// tiny noise click for the contact itself.
Buffer WoodTock(double base, double seconds, double decayScale, double clickHz,
                std::uint32_t seed) {
  Buffer b = Silence(seconds);
  Voice v;
  v.frequency = base;
  v.attack = 0.0006;
  v.partials = {{1.0, 1.0, 0.032 * decayScale},
                {2.32, 0.45, 0.020 * decayScale},
                {4.25, 0.22, 0.012 * decayScale},
                {6.63, 0.10, 0.007 * decayScale}};
  AddVoice(b, v, 0.0, seconds, 1.0);
  AddNoiseBurst(b, 0.0, 0.012, clickHz, 1.2, 0.0018, 2.5, seed);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.02);
  Normalize(b, kHitPeak);
  return b;
}

// The disc dropping into the pocket's net: a low, gliding thump, then a softer one as it
// settles.
Buffer PocketDrop() {
  Buffer b = Silence(0.45);
  Voice thump;
  thump.frequency = 120;
  thump.glideTo = 70;
  thump.glideTime = 0.12;
  thump.attack = 0.003;
  thump.partials = {{1.0, 1.0, 0.09}, {2.0, 0.25, 0.04}};
  AddVoice(b, thump, 0.0, 0.40, 1.0);
  AddNoiseBurst(b, 0.0, 0.08, 350, 0.8, 0.03, 1.2, 7);
  Voice settle = thump;
  settle.frequency = 95;
  settle.glideTo = 65;
  AddVoice(b, settle, 0.13, 0.30, 0.35);
  LowPass(b, 1800);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, kThudPeak);
  return b;
}

// A bell-like voice (glockenspiel partials): bright, with the highs dying first.
Voice Bell(int midi, double decay) {
  Voice v;
  v.frequency = NoteHz(midi);
  v.attack = 0.002;
  v.partials = {{1.0, 1.0, decay},
                {2.76, 0.35, decay * 0.35},
                {5.40, 0.12, decay * 0.15},
                {2.0, 0.2, decay * 0.6}};
  return v;
}

// The turn chime: two quick rising bell notes (a fifth).
Buffer TurnChime() {
  Buffer b = Silence(0.75);
  AddVoice(b, Bell(81, 0.22), 0.00, 0.60, 0.8);  // A5
  AddVoice(b, Bell(88, 0.28), 0.09, 0.66, 1.0);  // E6
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.08);
  Normalize(b, kChimePeak);
  return b;
}

// The error buzz: two short low pulses of a soft square tone (odd harmonics, rolled off).
Buffer ErrorBuzz() {
  Buffer b = Silence(0.36);
  Voice v;
  v.frequency = NoteHz(50);  // D3
  v.attack = 0.008;
  for (int h = 1; h <= 9; h += 2)
    v.partials.push_back({static_cast<double>(h), 1.0 / (h * h * 0.6 + 0.4), 1.0});
  Voice detuned = v;
  detuned.frequency *= 1.012;  // a slow beat makes it a buzz rather than a beep
  for (double start : {0.0, 0.19}) {
    AddVoice(b, v, start, 0.14, 0.6);
    AddVoice(b, detuned, start, 0.14, 0.4);
  }
  LowPass(b, 1400);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.01);
  Normalize(b, kBuzzPeak);
  return b;
}

// A soft brass-like voice: a sawtooth's harmonics, the higher ones fading faster.
Voice Brass(int midi, double decay) {
  Voice v;
  v.frequency = NoteHz(midi);
  v.attack = 0.02;
  for (int h = 1; h <= 8; ++h)
    v.partials.push_back({static_cast<double>(h), 1.0 / h, decay / (1.0 + 0.35 * (h - 1))});
  return v;
}

// The queen fanfare: a rising C major arpeggio ending on a held octave with a bell on top.
Buffer QueenFanfare() {
  Buffer b = Silence(1.45);
  const int notes[] = {72, 76, 79};  // C5 E5 G5
  for (int i = 0; i < 3; ++i) AddVoice(b, Brass(notes[i], 0.35), 0.12 * i, 0.22, 0.7);
  Voice top = Brass(84, 0.9);  // C6
  top.vibratoHz = 5.5;
  top.vibratoDepth = 0.004;
  AddVoice(b, top, 0.36, 1.05, 0.9);
  AddVoice(b, Brass(76, 0.8), 0.36, 1.05, 0.35);
  AddVoice(b, Bell(96, 0.4), 0.36, 1.0, 0.3);
  LowPass(b, 5000);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.15);
  Normalize(b, kJinglePeak);
  return b;
}

// A mallet voice (marimba-like): a warm fundamental with a quick bright overtone.
Voice Mallet(int midi, double decay) {
  Voice v;
  v.frequency = NoteHz(midi);
  v.attack = 0.003;
  v.partials = {{1.0, 1.0, decay}, {3.93, 0.25, decay * 0.12}, {9.8, 0.05, decay * 0.04}};
  return v;
}

// The win jingle: a quick climb to the top of the chord, then the chord rings out.
Buffer WinJingle() {
  Buffer b = Silence(2.3);
  const int run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i) AddVoice(b, Mallet(run[i] + 12, 0.3), 0.13 * i, 0.3, 0.8);
  for (int note : {72, 76, 79, 84}) AddVoice(b, Mallet(note + 12, 0.8), 0.58, 1.7, 0.5);
  AddVoice(b, Mallet(48, 0.9), 0.58, 1.7, 0.7);  // C3 under the chord
  AddVoice(b, Bell(96, 0.5), 0.58, 1.2, 0.25);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.3);
  Normalize(b, kJinglePeak);
  return b;
}

// The waiting loop: two calm bars (Am7, Fmaj7) of mallet arpeggios over a soft bass, at
// 90 beats per minute. Notes that ring past the end continue at the start, so the loop
// has no seam.
Buffer WaitingLoop() {
  const double beat = 60.0 / 90.0;
  Buffer b = Silence(beat * 8);
  const int bars[2][8] = {{57, 60, 64, 67, 72, 67, 64, 60}, {53, 57, 60, 64, 69, 64, 60, 57}};
  const int bass[2] = {45, 41};
  for (int bar = 0; bar < 2; ++bar) {
    const double t0 = bar * beat * 4;
    for (int i = 0; i < 8; ++i)
      AddVoice(b, Mallet(bars[bar][i] + 12, 0.35), t0 + i * beat * 0.5, 1.2, 0.45, true);
    Voice low = Mallet(bass[bar], 0.9);
    low.partials.resize(1);
    AddVoice(b, low, t0, beat * 4, 0.7, true);
    AddVoice(b, low, t0 + beat * 2, beat * 2, 0.35, true);
  }
  LowPass(b, 4000, true);
  RemoveDc(b);
  Normalize(b, kMusicPeak);
  return b;
}

// The replay music: eight bright bars (C G Am F C G F C) with bass, off-beat chords, a
// simple melody and light drums, played twice (the replays of a match run for half a
// minute or more) and ending on a ringing C chord.
Buffer ReplayMusic() {
  const double beat = 60.0 / 112.0;
  const double bar = beat * 4;
  constexpr int kBars = 16;
  Buffer b = Silence(bar * kBars + 1.8);
  const int roots[8] = {48, 43, 45, 41, 48, 43, 41, 48};
  const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                            {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {60, 64, 67}};
  const int melody[8][8] = {{76, 79, 84, 79, 76, 79, 81, 79}, {74, 79, 83, 79, 86, 83, 79, -1},
                            {84, 81, 76, 81, 84, 88, 86, 84}, {81, 77, 84, 81, 77, 81, 79, -1},
                            {88, 86, 84, 79, 76, 79, 84, 86}, {83, 79, 74, 79, 83, 86, 83, -1},
                            {81, 84, 89, 88, 86, 84, 81, 79}, {84, -1, -1, -1, -1, -1, -1, -1}};
  for (int m = 0; m < kBars; ++m) {
    const double t0 = m * bar;
    const bool last = m == kBars - 1;
    const int k = m % 8;  // the bar of the phrase
    Voice bass = Mallet(roots[k] - 12, 0.5);
    bass.partials = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.2}};
    for (int q = 0; q < (last ? 1 : 4); ++q)
      AddVoice(b, bass, t0 + q * beat, last ? 2.5 : beat, 0.55);
    for (int q = 0; q < (last ? 1 : 4); ++q) {
      const double t = last ? t0 : t0 + q * beat + beat * 0.5;
      for (int note : chords[k])
        AddVoice(b, Mallet(note, last ? 1.0 : 0.18), t, last ? 2.5 : beat * 0.5, 0.18);
    }
    for (int e = 0; e < 8; ++e) {
      if (melody[k][e] < 0) continue;
      const double length = last ? 2.5 : beat * 0.5;
      AddVoice(b, Mallet(melody[k][e], last ? 1.0 : 0.22), t0 + e * beat * 0.5, length, 0.42);
    }
    if (!last) {
      for (int q = 0; q < 4; q += 2) {  // kick on one and three
        Voice kick;
        kick.frequency = 110;
        kick.glideTo = 45;
        kick.glideTime = 0.08;
        kick.attack = 0.001;
        kick.partials = {{1.0, 1.0, 0.08}};
        AddVoice(b, kick, t0 + q * beat, 0.25, 0.6);
      }
      for (int e = 0; e < 8; ++e) {  // a soft shaker on the eighths
        AddNoiseBurst(b, t0 + e * beat * 0.5, 0.04, 7000, 1.5, 0.012, e % 2 ? 0.08 : 0.14,
                      1000u + static_cast<std::uint32_t>(m * 8 + e));
      }
    }
  }
  LowPass(b, 6000);
  RemoveDc(b);
  FadeEdges(b, 0.001, 0.6);
  Normalize(b, kMusicPeak);
  return b;
}

}  // namespace

std::vector<Sound> RenderAll() {
  std::vector<Sound> sounds = {
      {"striker_hit", WoodTock(540, 0.16, 1.0, 2200, 11)},
      {"disc_hit", WoodTock(900, 0.12, 0.75, 3600, 23)},
      {"pocket_drop", PocketDrop()},
      {"turn_chime", TurnChime()},
      {"error_buzz", ErrorBuzz()},
      {"queen_fanfare", QueenFanfare()},
      {"win_jingle", WinJingle()},
      {"waiting_loop", WaitingLoop()},
      {"replay_music", ReplayMusic()},
  };
  for (Sound& song : RenderPartySongs()) sounds.push_back(std::move(song));
  return sounds;
}

}  // namespace soundgen
