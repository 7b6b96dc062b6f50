/*
 * Splits a form body at "&", then each field at its first "=", and only then unescapes the two
 * halves, so an encoded "&" or "=" stays part of the text.
 */
#include "server/backend/form.h"

namespace server::backend {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes one name or value; "+" stands for a space.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both hex digits must lie inside the text: "%2" is refused, while "%2B" gives 2 * 16 + 11 =
      // 43, a "+".
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<Form> ParseForm(std::string_view body) {
  Form form;
  while (!body.empty()) {
    std::size_t end = body.find('&');
    std::string_view field = body.substr(0, end);
    // The npos test ends the loop: npos + 1 wraps to 0 and would start the same body again.
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (field.empty()) continue;  // "a=1&&b=2" and a trailing "&" are harmless
    std::size_t equals = field.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    std::optional<std::string> name = Unescape(field.substr(0, equals));
    std::optional<std::string> value = Unescape(field.substr(equals + 1));
    // Duplicates are compared after decoding, so "a=1&%61=2" is refused too.
    if (!name || !value || !form.emplace(std::move(*name), std::move(*value)).second)
      return std::nullopt;
  }
  return form;
}

}  // namespace server::backend
