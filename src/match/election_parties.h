// The four parties of the election mode: each party's code (the first three characters of
// its name), the striker its players play with, the colours of its flag and striker, and
// how many songs it has (the sound generator's "election_<code>_<n>" clips, n from 1).
// Dependencies: engine (math). Threads: any (constants only).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace match::election {

struct Party {
  std::string_view code;       ///< "PTI", "PML", "PPP", "MQM"
  std::string_view strikerId;  ///< the catalogue's striker of the party
  engine::Color field;         ///< the flag's main colour
  engine::Color emblem;        ///< the flag's emblem
  engine::Color dark;          ///< the flag's band and edge
  int songs;                   ///< clips of the party's songs
};

inline const std::array<Party, 4> kParties = {{
    {"PTI", "e001", engine::Color::Rgba8(0x2E, 0x9E, 0x6B), engine::Color::Rgba8(0xE8, 0xC5, 0x47),
     engine::Color::Rgba8(0x1B, 0x6B, 0x47), 3},
    {"PML", "e002", engine::Color::Rgba8(0x2F, 0x6F, 0xC0), engine::Color::Rgba8(0xF2, 0xF2, 0xF2),
     engine::Color::Rgba8(0x1D, 0x46, 0x7D), 2},
    {"PPP", "e003", engine::Color::Rgba8(0xC8, 0x42, 0x3A), engine::Color::Rgba8(0xF5, 0xD3, 0x6B),
     engine::Color::Rgba8(0x1F, 0x1F, 0x1F), 3},
    {"MQM", "e004", engine::Color::Rgba8(0x8E, 0x5B, 0xC2), engine::Color::Rgba8(0xF5, 0xD3, 0x6B),
     engine::Color::Rgba8(0x5A, 0x35, 0x84), 2},
}};

/// The party with exactly this code; nullptr for any other text.
inline const Party* FindParty(std::string_view code) {
  for (const Party& party : kParties)
    if (party.code == code) return &party;
  return nullptr;
}

/// The first three characters of `name` (all of it when shorter): the code a party's
/// name begins with.
inline std::string CodeOf(std::string_view name) {
  return std::string(name.substr(0, 3));
}

/// The generated clip of a party's song `n` (1 to its `songs`): "election_pti_1".
inline std::string SongName(const Party& party, int n) {
  std::string name = "election_";
  for (char c : party.code) name += static_cast<char>(c - 'A' + 'a');
  return name + "_" + std::to_string(n);
}

}  // namespace match::election
