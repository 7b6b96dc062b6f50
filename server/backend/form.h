// URL-encoded form bodies (application/x-www-form-urlencoded): "a=1&b=x%2By".
// Strict, because the body comes from the network: a field without "=", a bad percent
// escape or a name given twice makes the whole form malformed rather than half-read.
// Threads: any; nothing here holds state.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server::backend {

using Form = std::map<std::string, std::string, std::less<>>;

/// The fields of `body`, or nullopt when it is not a well-formed form.
std::optional<Form> ParseForm(std::string_view body);

}  // namespace server::backend
