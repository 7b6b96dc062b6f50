// fixed-digest: runs a large fixed workload of fixed-point operations (the whole sine
// table, products, quotients, square roots, sines, arctangents, conversions and vector
// operations over edge values and sweeps) and prints one digest per operation family.
// Builds on different machines or compilers agree exactly when their outputs are equal.
// Dependencies: carrom_physics. Threads: main only.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "physics/fixed_digest_suite.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    std::fprintf(help ? stdout : stderr,
                 "usage: fixed-digest\n"
                 "Prints \"<family> <digest>\" for each family of fixed-point operations.\n"
                 "Two builds compute identical fixed-point results when the outputs match.\n");
    return help ? 0 : 2;
  }
  for (const physics::NamedDigest& d : physics::RunFixedDigestSuite()) {
    std::printf("%-16s %016" PRIx64 "\n", d.name.c_str(), d.value);
  }
  return 0;
}
