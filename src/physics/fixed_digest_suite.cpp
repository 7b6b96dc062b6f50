// The digest workload. Every result is fed to a RawDigest as an integer (floats by their
// bit pattern, texts by their characters), so the digests do not depend on byte order.
#include "physics/fixed_digest_suite.h"

#include <bit>

#include "physics/fix_vector2.h"
#include "physics/fix_vector3.h"
#include "physics/fixed.h"
#include "physics/fixed_digest.h"
#include "physics/fixed_float.h"
#include "physics/fixed_sine_table.h"

namespace physics {
namespace {

constexpr int64_t kOne = int64_t{1} << 32;
constexpr int64_t kMax = Fixed::MaxValue.RawValue();
constexpr int64_t kMin = Fixed::MinValue.RawValue();

/// splitmix64: a tiny generator with a fixed seed, identical everywhere.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state(seed) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A value of random bit length (0..62) and sign.
  int64_t NextSpread() {
    const uint64_t bits = Next() >> (Next() % 64);
    const auto v = static_cast<int64_t>(bits >> 1);
    return (Next() & 1) != 0 ? -v : v;
  }

 private:
  uint64_t state;
};

void AddFloat(RawDigest& digest, float f) {
  digest.Add(uint64_t{std::bit_cast<uint32_t>(f)});
}

void AddText(RawDigest& digest, const std::string& text) {
  for (char c : text) digest.Add(uint64_t{static_cast<unsigned char>(c)});
  digest.Add(uint64_t{text.size()});
}

Fixed Raw(int64_t v) {
  return Fixed::FromRaw(v);
}

}  // namespace

std::vector<int64_t> FixedEdgeValues() {
  // Grouped by kind, several to a line.
  // clang-format off
  std::vector<int64_t> values = {
      0, 1, -1, 2, -2, 3, -3,
      kOne, -kOne, kOne + 1, kOne - 1, -kOne + 1, -kOne - 1,
      kOne / 2, -kOne / 2, 3 * kOne, -7 * kOne, 25 * kOne,
      // carries across the 32-bit halves
      0x7FFFFFFF, -0x7FFFFFFF, 0x80000000, -0x80000000LL, 0xFFFFFFFF, -0xFFFFFFFFLL,
      0x100000001, 0x1FFFFFFFF, 0x7FFFFFFF00000000, -0x7FFFFFFF00000000,
      // 0.98f and 0.28, then Pi, PiOver2 and PiTimes2 of both signs
      4209068032, 1202590842,
      13493037704, 6746518852, 26986075409, -13493037704, -6746518852, -26986075409,
      // large values; 199032864766430 is about 46341, whose square no longer fits
      int64_t{1} << 40, -(int64_t{1} << 40), int64_t{1} << 47, int64_t{1} << 52,
      199032864766430,
      int64_t{1} << 62, -(int64_t{1} << 62), 0x5555555555555555, -0x5555555555555555,
      kMax, kMax - 1, kMin, kMin + 1, kMax / 2, kMin / 2,
  };
  // clang-format on
  Sequence sequence(0x243F6A8885A308D3ull);
  for (int i = 0; i < 240; ++i) values.push_back(sequence.NextSpread());
  return values;
}

std::vector<NamedDigest> RunFixedDigestSuite() {
  const std::vector<int64_t> edges = FixedEdgeValues();
  std::vector<NamedDigest> digests;
  auto record = [&digests](const char* name, const RawDigest& d) {
    digests.push_back({name, d.Value()});
  };

  {
    RawDigest d;
    for (int64_t v : SineTable()) d.Add(v);
    record("sine-table", d);
  }
  {
    RawDigest d;
    for (int64_t a : edges) {
      d.Add(-Raw(a));
      d.Add(Fixed::Abs(Raw(a)));
      for (int64_t b : edges) {
        d.Add(Raw(a) + Raw(b));
        d.Add(Raw(a) - Raw(b));
        d.Add(uint64_t{Raw(a) < Raw(b)});
      }
    }
    record("add-sub-neg-abs", d);
  }
  {
    RawDigest d;
    for (int64_t a : edges) {
      for (int64_t b : edges) d.Add(Raw(a) * Raw(b));
    }
    record("mul", d);
  }
  {
    RawDigest d;
    for (int64_t a : edges) {
      for (int64_t b : edges) {
        if (b != 0) d.Add(Raw(a) / Raw(b));
      }
    }
    record("div", d);
  }
  {
    RawDigest d;
    Sequence sequence(1);
    for (int64_t a : edges) {
      if (a >= 0) d.Add(Fixed::Sqrt(Raw(a)));
    }
    for (int i = 0; i < 100000; ++i) {
      const int64_t v = sequence.NextSpread();
      d.Add(Fixed::Sqrt(Raw(v < 0 ? -v : v)));
    }
    record("sqrt", d);
  }
  {
    RawDigest d;
    Sequence sequence(2);
    for (int64_t a : edges) {
      d.Add(Fixed::Sin(Raw(a)));
      d.Add(Fixed::Cos(Raw(a)));
    }
    // A dense sweep over four turns, then arguments of every size.
    for (int64_t a = -2 * Fixed::PiTimes2.RawValue(); a < 2 * Fixed::PiTimes2.RawValue();
         a += 1299709) {
      d.Add(Fixed::Sin(Raw(a)));
      d.Add(Fixed::Cos(Raw(a)));
    }
    for (int i = 0; i < 20000; ++i) {
      const Fixed a = Raw(sequence.NextSpread());
      d.Add(Fixed::Sin(a));
      d.Add(Fixed::Cos(a));
    }
    record("sin-cos", d);
  }
  {
    RawDigest d;
    for (int64_t y : edges) {
      for (int64_t x : edges) d.Add(Fixed::Atan2(Raw(y), Raw(x)));
    }
    record("atan2", d);
  }
  {
    RawDigest d;
    Sequence sequence(3);
    for (int i = 0; i < 100000; ++i) {
      // Every float class: bit patterns cover normals, subnormals, infinities and NaNs.
      const float f = std::bit_cast<float>(static_cast<uint32_t>(sequence.Next()));
      d.Add(Fixed(f));
      d.Add(TruncateFloatToInt64(f, 0));
      const int64_t v = sequence.NextSpread();
      AddFloat(d, Raw(v).ToFloat());
      AddFloat(d, Int64ToNearestFloat(v, 0));
      d.Add(uint64_t{static_cast<uint32_t>(Raw(v).ToInt())});
    }
    for (int64_t a : edges) AddText(d, Raw(a).ToString());
    record("conversions", d);
  }
  {
    RawDigest d;
    Sequence sequence(4);
    int zeroDivisions = 0;
    for (int i = 0; i < 20000; ++i) {
      // Board-sized vectors mostly, some of any size.
      const int shift = i % 8 == 0 ? 0 : 28;
      // Drawn into an array first: the order of evaluation of constructor arguments is
      // unspecified and differs between compilers.
      Fixed c[6];
      for (Fixed& component : c) component = Raw(sequence.NextSpread() >> shift);
      const FixVector3 a(c[0], c[1], c[2]);
      const FixVector3 b(c[3], c[4], c[5]);
      d.Add(a.magnitudeFast());
      d.Add(a.magnitude());
      d.Add(FixVector3::Distance(a, b));
      d.Add(FixVector3::DistanceFast(a, b));
      const FixVector3 sum = a + b, difference = a - b, scaled = a * b.x;
      for (const FixVector3& v : {sum, difference, scaled}) {
        d.Add(v.x);
        d.Add(v.y);
        d.Add(v.z);
      }
      try {
        const FixVector3 n = a.normalized();
        d.Add(n.x);
        d.Add(n.y);
        d.Add(n.z);
        const FixVector3 q = a / b.z;
        d.Add(q.x);
        d.Add(q.z);
      } catch (const DivisionByZeroError&) {
        ++zeroDivisions;
      }
      const FixVector3 back = FixVector3::FromRaw(a.ToVector3Raw());
      d.Add(back.x);
      d.Add(back.y);
      d.Add(back.z);
      const engine::Vec3 f = a.ToVector3();
      AddFloat(d, f.x);
      AddFloat(d, f.z);
      const FixVector2 p(a.x, a.z), r(b.x, b.z);
      d.Add((p + r).magnitude());
      d.Add((p - r).x);
      d.Add((p * r.y).y);
    }
    d.Add(uint64_t{static_cast<uint32_t>(zeroDivisions)});
    record("vectors", d);
  }
  return digests;
}

}  // namespace physics
