// The profile pictures of the social-network stand-in: a disc in a colour drawn from the
// social id, on a lighter ring, with the person's initials in white, as a PNG file. The same
// id and name always give the same bytes, so every device shows the same face.
// Dependencies: none (the PNG is written here, uncompressed). Threads: any.
#pragma once

#include <string>
#include <string_view>

namespace server::social {

/// Width and height of the "normal" picture, pixels.
inline constexpr int kNormalPicturePixels = 100;

/// The initials of a name: the first letter of the first and of the last name, upper case
/// ("Ana Lee" -> "AL"); a letter outside A-Z becomes '?'.
std::string InitialsOf(std::string_view firstName, std::string_view lastName);

/// The PNG picture of `id` with `initials`, `pixels` wide and high (32 to 512).
std::string AvatarPng(std::string_view id, std::string_view initials, int pixels);

}  // namespace server::social
