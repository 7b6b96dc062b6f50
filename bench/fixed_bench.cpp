// Speed of the fixed-point types: the sine-table build paid once at start-up (target under
// 20 ms), and the per-call cost of the core operations on board-sized operands.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "physics/fix_vector3.h"
#include "physics/fixed.h"
#include "physics/fixed_sine_table.h"

namespace {

using physics::Fixed;
using physics::FixVector3;

/// 256 operands between about -8 and 8 with full fractions, so nothing folds to constants.
std::array<Fixed, 256> Operands() {
  std::array<Fixed, 256> values;
  uint64_t state = 0x2545F4914F6CDD1Dull;
  for (Fixed& v : values) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    v = Fixed::FromRaw(static_cast<int64_t>(state) >> 28);
    if (v == Fixed::Zero) v = Fixed::One;
  }
  return values;
}

void BM_SineTableBuild(benchmark::State& state) {
  std::vector<int64_t> table(physics::kSineTableSize);
  for (auto _ : state) {
    physics::BuildSineTable(table);
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SineTableBuild)->Unit(benchmark::kMillisecond);

template <typename Op>
void RunBinary(benchmark::State& state, Op op) {
  const auto values = Operands();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(op(values[i & 255], values[(i + 97) & 255]));
    ++i;
  }
}

void BM_Mul(benchmark::State& state) {
  RunBinary(state, [](Fixed a, Fixed b) { return a * b; });
}
BENCHMARK(BM_Mul);
void BM_Div(benchmark::State& state) {
  RunBinary(state, [](Fixed a, Fixed b) { return a / b; });
}
BENCHMARK(BM_Div);
void BM_DivLargeNumerator(benchmark::State& state) {
  // Numerators of 2^32 and more take the long-division path.
  RunBinary(state, [](Fixed a, Fixed b) { return (a * Fixed(1000)) / b; });
}
BENCHMARK(BM_DivLargeNumerator);
void BM_Sqrt(benchmark::State& state) {
  RunBinary(state, [](Fixed a, Fixed) { return Fixed::Sqrt(Fixed::Abs(a)); });
}
BENCHMARK(BM_Sqrt);
void BM_Sin(benchmark::State& state) {
  physics::SineTable();  // built outside the timing
  RunBinary(state, [](Fixed a, Fixed) { return Fixed::Sin(a); });
}
BENCHMARK(BM_Sin);
void BM_Atan2(benchmark::State& state) {
  RunBinary(state, [](Fixed y, Fixed x) { return Fixed::Atan2(y, x); });
}
BENCHMARK(BM_Atan2);
void BM_Distance(benchmark::State& state) {
  RunBinary(state, [](Fixed a, Fixed b) {
    return FixVector3::Distance(FixVector3(a, Fixed::Zero, b), FixVector3(b, Fixed::Zero, a));
  });
}
BENCHMARK(BM_Distance);

}  // namespace
