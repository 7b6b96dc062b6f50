// UTF-8 text in and out of the ciphers. Text from the network, or produced by a wrong
// password that happened to unpad cleanly, may hold byte sequences that are not UTF-8;
// they become U+FFFD, one for each maximal ill-formed part (the replacement that Unicode
// recommends and that the usual decoders of our peers make), so whatever leaves the
// ciphers is well-formed and the JSON layer can read and write it back.
// Threads: any; nothing here holds state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace online::utf8 {

/// `bytes` with every ill-formed sequence replaced by U+FFFD; well-formed text is unchanged.
std::string Sanitize(std::string_view bytes);

/// Sanitize, dropping one leading byte-order mark (U+FEFF) if there is one: the decoding
/// of text that arrives.
std::string Decode(std::string_view bytes);

/// The code points of `bytes`, ill-formed sequences read as U+FFFD as in Sanitize.
std::vector<char32_t> CodePoints(std::string_view bytes);

}  // namespace online::utf8
