#include "engine/rsa_key_xml.h"

#include "engine/base64_text.h"

namespace engine {
namespace {

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the text that consumes tags and the values between them.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  void SkipSpace() {
    while (!rest_.empty() && IsXmlSpace(rest_.front())) rest_.remove_prefix(1);
  }
  /// Consumes `token` (after any white space) when the text continues with it.
  bool Take(std::string_view token) {
    SkipSpace();
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }
  /// The text up to the next "<", trimmed of white space, consumed.
  std::string_view Value() {
    std::size_t end = rest_.find('<');
    if (end == std::string_view::npos) end = rest_.size();
    std::string_view value = rest_.substr(0, end);
    rest_.remove_prefix(end);
    while (!value.empty() && IsXmlSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsXmlSpace(value.back())) value.remove_suffix(1);
    return value;
  }
  bool AtEnd() {
    SkipSpace();
    return rest_.empty();
  }

 private:
  std::string_view rest_;
};

// One <Name>BASE64</Name> element into `out`; false when it is malformed, empty or a
// second element of the same name.
bool ReadNumber(Reader& reader, std::string_view name, std::string& out) {
  if (!out.empty()) return false;
  std::string_view value = reader.Value();
  std::optional<std::size_t> size = base64::DecodedSize(value);
  if (!size || *size == 0) return false;
  std::string close = "</" + std::string(name) + ">";
  if (!reader.Take(close)) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<RsaKeyXml> ParseRsaKeyXml(std::string_view xml) {
  Reader reader(xml);
  if (!reader.Take("<RSAKeyValue>")) return std::nullopt;
  RsaKeyXml key;
  while (!reader.Take("</RSAKeyValue>")) {
    bool ok = false;
    if (reader.Take("<Modulus>")) {
      ok = ReadNumber(reader, "Modulus", key.modulus);
    } else if (reader.Take("<Exponent>")) {
      ok = ReadNumber(reader, "Exponent", key.exponent);
    }
    if (!ok) return std::nullopt;
  }
  if (!reader.AtEnd() || key.modulus.empty() || key.exponent.empty()) return std::nullopt;
  return key;
}

}  // namespace engine
