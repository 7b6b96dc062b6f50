// InAppStrikerDataLoader: the striker catalogue read from its JSON text, in categories,
// each striker with its price, ratings, rim colour, optional trail and its two pictures
// (the shop's picture and the board's top face) fetched over HTTP from `urlPrefix` +
// the entry's relative address. The catalogue completes once every striker has both
// pictures, and raises OnTexturesLoadedEvent once.
// A picture that fails to arrive keeps the fallback (the default striker's face) and still
// counts, with a log line naming the striker; CompleteWithWhatItHas ends the wait for
// downloads that never answer. A colour that does not parse is white (rim) or dropped
// (trail), with a log line; an entry without an "id" is skipped.
// Catalogue JSON: {"urlPrefix", "categories": [{"title", "level", "strikers": [{"id",
// "title", "price", "currencyType", "imageUrl", "textureUrl", "sideColor", "force",
// "mass", "aim", "trail": {"visible", "trailColors": [...]}}]}]}.
// Dependencies: engine (Event, json, Texture, html_color, Log), profile (image loader).
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/json_util.h"
#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {
class GameObject;
}

namespace profile {

class ImageLoaderMultiScript;

class InAppStrikerDataLoader {
 public:
  /// The size of the empty picture a striker shows until its download arrives.
  static constexpr int kEmptyTexturePixels = 100;

  struct InAppStriker {
    std::string id;
    std::string title;
    int price = 0;  ///< in gold
    std::string currencyType;
    std::string imageUrl;    ///< full address of the shop picture
    std::string textureUrl;  ///< full address of the top face
    float Force = 0, Mass = 0, Aim = 0;  ///< ratings, 0..1
    engine::Color SideColor = engine::Color::White();
    bool isTrail = false;
    std::vector<engine::Color> TrailColors;
    engine::TexturePtr displayImageTexture;  ///< the shop's picture
    engine::TexturePtr mainTexture;          ///< the top face
    bool IsOwned = false;
    bool IsInUse = false;
    engine::GameObject* StrikerBar = nullptr;  ///< the shop row showing it, if any
    /// Raised once both pictures have arrived (or failed).
    engine::Event<> OnTexturesLoadedEvent;
    int picturesArrived = 0;

    /// A copy for the shop's lists: every field but the trail, the row and the event.
    std::shared_ptr<InAppStriker> CopyForShop() const;
  };
  using StrikerPtr = std::shared_ptr<InAppStriker>;

  struct InAppStrikerCategory {
    std::string title;
    int level = 0;
    bool isLocked = false;  ///< always false
    std::vector<StrikerPtr> strikers;
  };

  /// Reads `catalogue` and starts both downloads of every striker on `images`.
  /// `urlPrefix` is put in front of the catalogue's own "urlPrefix" when that has no
  /// scheme (a catalogue served by this game's backend names only its folder).
  InAppStrikerDataLoader(const engine::json::Json& catalogue, ImageLoaderMultiScript& images,
                         engine::TexturePtr fallback, const std::string& urlPrefix = "");

  std::vector<InAppStrikerCategory> categoriesList;
  int totalTexturesCount = 0;  ///< strikers in the whole catalogue
  int texturesCount = 0;       ///< strikers whose two pictures have arrived
  std::string URLPrefix;

  bool TexturesLoaded() const { return bTexturesLoaded; }
  engine::Event<> OnTexturesLoadedEvent;

  /// Completes now with the pictures that arrived; logs the strikers still waiting.
  void CompleteWithWhatItHas();

 private:
  void Download(const StrikerPtr& striker, ImageLoaderMultiScript& images);
  void OnStrikerLoaded();
  void Complete();

  engine::TexturePtr fallback_;
  bool bTexturesLoaded = false;
  // Downloads may answer after the loader is gone; they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace profile
