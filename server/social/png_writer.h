// A minimal PNG writer for the server's drawn pictures: 8-bit RGBA, no filter, the image
// data in stored (uncompressed) deflate blocks. Pictures are small, so the size does not
// matter and the server needs no image library.
// Threads: any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server::social {

/// The PNG file of `rgba` (width * height * 4 bytes, rows top to bottom).
std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace server::social
