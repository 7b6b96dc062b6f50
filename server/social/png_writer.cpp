/*
 * Builds a PNG in memory as one string: the signature, then an IHDR, an IDAT and an IEND chunk.
 * EncodePng puts a filter byte before each row, StoredZlib wraps those rows as a zlib stream
 * without compressing them, and Chunk frames each part with its length and CRC. Integers go
 * through PutBig32 because PNG, like zlib's closing checksum, wants the high byte first.
 */
#include "server/social/png_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace server::social {
namespace {

std::uint32_t Crc32(std::string_view bytes) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, std::string_view type, const std::string& data) {
  // The length counts the data alone, while the CRC below covers type and data together.
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  PutBig32(out, Crc32(typed));
}

// A zlib stream of `raw` in stored blocks (at most 65535 bytes each) with its Adler-32.
std::string StoredZlib(const std::string& raw) {
  std::string z = {'\x78', '\x01'};
  std::size_t pos = 0;
  // Runs once even for empty input, since the stream needs a final block. 70000 bytes give blocks
  // of 65535 and 4465, the second marked last.
  do {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? '\x01' : '\x00');
    z.push_back(static_cast<char>(len & 0xFF));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(~len & 0xFF));
    z.push_back(static_cast<char>((~len >> 8) & 0xFF));
    z.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    // Reducing at each byte keeps both sums below 65521, so b << 16 fits in 32 bits.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes; without it the text would end after two bytes.
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filter 0, no interlace
  Chunk(out, "IHDR", header);
  std::string raw;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // filter type None
    raw.append(reinterpret_cast<const char*>(rgba.data()) + static_cast<std::size_t>(y) * stride,
               stride);
  }
  Chunk(out, "IDAT", StoredZlib(raw));
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace server::social
