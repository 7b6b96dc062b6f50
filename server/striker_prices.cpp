/*
 * Reads a JSON catalogue into a map from striker id to price, walking categories and then the
 * strikers in each. An unusable file gives an empty map, while an unusable category or striker is
 * skipped alone and the rest still load.
 */
#include "server/striker_prices.h"


#include "engine/file_io.h"
#include "engine/json_util.h"
#include "engine/log.h"

namespace server {

std::map<std::string, std::int64_t> LoadStrikerPrices(const std::string& path) {
  std::map<std::string, std::int64_t> prices;
  // An empty path gives no prices and, unlike an unreadable file, no warning.
  if (path.empty()) return prices;
  engine::file_io::ReadResult read = engine::file_io::ReadFile(path);
  std::optional<engine::json::Json> catalogue =
      read.contents ? engine::json::ParseWithDepthLimit(*read.contents, 16) : std::nullopt;
  const engine::json::Json* categories =
      catalogue ? engine::json::Find(*catalogue, "categories") : nullptr;
  if (categories == nullptr || !categories->is_array()) {
    engine::log::Warning("server", "no striker can be bought: {} is not a striker catalogue", path);
    return prices;
  }
  for (const engine::json::Json& category : *categories) {
    const engine::json::Json* strikers = engine::json::Find(category, "strikers");
    if (strikers == nullptr || !strikers->is_array()) continue;
    for (const engine::json::Json& striker : *strikers) {
      std::optional<std::string> id = engine::json::GetString(striker, "id");
      const engine::json::Json* price = engine::json::Find(striker, "price");
      // A price of 0 is accepted; -5, 2.5 or the text "250" drops the striker.
      if (!id || price == nullptr || !price->is_number_integer() || price->get<std::int64_t>() < 0)
        continue;
      // An id listed twice keeps its last price.
      prices[*id] = price->get<std::int64_t>();
    }
  }
  return prices;
}

}  // namespace server
