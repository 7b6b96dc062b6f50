/*
 * Builds the strikers from parsed JSON, then fills in their pictures as downloads answer. The
 * constructor parses and counts the strikers before it starts two downloads for each. The
 * callbacks swap textures into the shared striker object, and the second one for a striker raises
 * its event and moves the catalogue's count on. Completion comes from that count, from an empty
 * catalogue or from CompleteWithWhatItHas; bTexturesLoaded lets it happen once and makes later
 * answers be ignored.
 */
#include "profile/in_app_striker_data_loader.h"

#include <cmath>

#include "engine/html_color.h"
#include "engine/log.h"
#include "profile/image_loader_multi_script.h"

namespace profile {
namespace {

using engine::json::Json;
constexpr const char* kTag = "strikers";

// Null stands both for a missing field and for one of another type, so callers treat either as an
// empty list.
const Json* ArrayField(const Json& object, const char* name) {
  const Json* value = engine::json::Find(object, name);
  return value != nullptr && value->is_array() ? value : nullptr;
}

// Keeps a rating in range whatever the catalogue says: 1.7 becomes 1, -0.2 becomes 0, and a
// missing or non-numeric field gives 0.
float Rating(const Json& entry, const char* name) {
  const Json* value = engine::json::Find(entry, name);
  if (value == nullptr || !value->is_number()) return 0.0f;
  const float v = value->get<float>();
  return std::isfinite(v) ? std::fmax(0.0f, std::fmin(1.0f, v)) : 0.0f;
}

int WholeNumber(const Json& object, const char* name) {
  const Json* value = engine::json::Find(object, name);
  if (value == nullptr || !value->is_number()) return 0;
  const double v = std::trunc(value->get<double>());
  // The limits are compared as double because casting an out-of-range double to int is undefined:
  // 249.9 gives 249, 3000000000 gives 2147483647.
  return v > 2147483647.0 ? 2147483647 : v < -2147483648.0 ? -2147483647 - 1 : static_cast<int>(v);
}

bool HasScheme(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// The copy shares both textures with its original by pointer. Download replaces those pointers on
// the original, so a copy made before the pictures arrive keeps the empty ones. IsOwned and
// IsInUse are not carried over and start false.
std::shared_ptr<InAppStrikerDataLoader::InAppStriker>
InAppStrikerDataLoader::InAppStriker::CopyForShop() const {
  auto copy = std::make_shared<InAppStriker>();
  copy->id = id;
  copy->title = title;
  copy->price = price;
  copy->currencyType = currencyType;
  copy->imageUrl = imageUrl;
  copy->textureUrl = textureUrl;
  copy->SideColor = SideColor;
  copy->Force = Force;
  copy->Mass = Mass;
  copy->Aim = Aim;
  copy->displayImageTexture = displayImageTexture;
  copy->mainTexture = mainTexture;
  copy->picturesArrived = picturesArrived;
  return copy;
}

InAppStrikerDataLoader::InAppStrikerDataLoader(const Json& catalogue, ImageLoaderMultiScript& images,
                                               engine::TexturePtr fallback,
                                               const std::string& urlPrefix)
    : fallback_(std::move(fallback)) {
  URLPrefix = engine::json::GetString(catalogue, "urlPrefix").value_or("");
  // The parts are joined as they stand, with no slash added, so each prefix must bring its own
  // separator.
  if (!HasScheme(URLPrefix)) URLPrefix = urlPrefix + URLPrefix;
  const Json* categories = ArrayField(catalogue, "categories");
  if (categories == nullptr) {
    engine::log::Warning(kTag, "the striker catalogue has no \"categories\" list");
  }
  std::vector<StrikerPtr> all;
  for (const Json& c : categories != nullptr ? *categories : Json::array()) {
    InAppStrikerCategory category;
    category.title = engine::json::GetString(c, "title").value_or("");
    category.level = WholeNumber(c, "level");
    const Json* strikers = ArrayField(c, "strikers");
    for (const Json& s : strikers != nullptr ? *strikers : Json::array()) {
      std::optional<std::string> id = engine::json::GetString(s, "id");
      if (!id || id->empty()) {
        engine::log::Warning(kTag, "a striker of \"{}\" has no id; skipped", category.title);
        continue;
      }
      auto striker = std::make_shared<InAppStriker>();
      striker->id = *id;
      striker->title = engine::json::GetString(s, "title").value_or("");
      striker->price = WholeNumber(s, "price");
      striker->currencyType = engine::json::GetString(s, "currencyType").value_or("");
      // A missing address leaves the bare prefix. The download is still requested, because the
      // striker counts as finished only after two callbacks.
      striker->imageUrl = URLPrefix + engine::json::GetString(s, "imageUrl").value_or("");
      striker->textureUrl = URLPrefix + engine::json::GetString(s, "textureUrl").value_or("");
      striker->Force = Rating(s, "force");
      striker->Mass = Rating(s, "mass");
      striker->Aim = Rating(s, "aim");
      const std::string side = engine::json::GetString(s, "sideColor").value_or("");
      if (std::optional<engine::Color> color = engine::ParseHtmlColor(side)) {
        striker->SideColor = *color;
      } else {
        engine::log::Warning(kTag, "striker {}: rim colour is not a colour; white", *id);
      }
      if (const Json* trail = engine::json::Find(s, "trail"); trail != nullptr && trail->is_object()) {
        const Json* visible = engine::json::Find(*trail, "visible");
        striker->isTrail = visible != nullptr && visible->is_boolean() && visible->get<bool>();
        // Colours are read only for a visible trail; otherwise TrailColors stays empty.
        const Json* colors = striker->isTrail ? ArrayField(*trail, "trailColors") : nullptr;
        for (const Json& text : colors != nullptr ? *colors : Json::array()) {
          std::optional<engine::Color> color =
              text.is_string() ? engine::ParseHtmlColor(text.get<std::string>()) : std::nullopt;
          if (color) {
            striker->TrailColors.push_back(*color);
          } else {
            engine::log::Warning(kTag, "striker {}: a trail colour is not a colour; dropped", *id);
          }
        }
      }
      striker->displayImageTexture =
          std::make_shared<engine::Texture>(kEmptyTexturePixels, kEmptyTexturePixels);
      striker->mainTexture =
          std::make_shared<engine::Texture>(kEmptyTexturePixels, kEmptyTexturePixels);
      category.strikers.push_back(striker);
      // The same object goes into both lists, so a picture set through `all` also shows in
      // categoriesList.
      all.push_back(striker);
    }
    categoriesList.push_back(std::move(category));
  }
  // The total must be final before the first download starts: a loader that answered inside Load
  // would otherwise reach it too early.
  totalTexturesCount = static_cast<int>(all.size());
  if (totalTexturesCount == 0) {
    // This raises the event inside the constructor, before anyone can subscribe, so the creator
    // has to check TexturesLoaded() afterwards.
    Complete();
    return;
  }
  for (const StrikerPtr& striker : all) Download(striker, images);
}

void InAppStrikerDataLoader::Download(const StrikerPtr& striker, ImageLoaderMultiScript& images) {
  std::weak_ptr<bool> alive = alive_;
  // One callback per picture; the second to arrive completes the striker.
  auto arrived = [this, alive, striker](bool shopPicture, engine::TexturePtr image,
                                        const std::string& error) {
    // The expiry test comes first because bTexturesLoaded is read through `this`, which is gone
    // once the loader is destroyed.
    if (alive.expired() || bTexturesLoaded) return;
    if (!image) {
      engine::log::Warning(kTag, "striker {}: the {} did not arrive ({}); the default is shown",
                           striker->id, shopPicture ? "shop picture" : "top face", error);
      image = fallback_;
    }
    // With no fallback either, the striker keeps its empty texture, but the answer still counts
    // below.
    if (image) (shopPicture ? striker->displayImageTexture : striker->mainTexture) = image;
    if (++striker->picturesArrived != 2) return;
    // The striker's own listeners run before the catalogue counts it, so they hear of the last
    // striker before the catalogue's event.
    if (striker->OnTexturesLoadedEvent.HasSubscribers()) striker->OnTexturesLoadedEvent.Raise();
    OnStrikerLoaded();
  };
  images.Load(striker->imageUrl, [arrived](engine::TexturePtr image, const std::string& error) {
    arrived(true, std::move(image), error);
  });
  images.Load(striker->textureUrl, [arrived](engine::TexturePtr image, const std::string& error) {
    arrived(false, std::move(image), error);
  });
}

void InAppStrikerDataLoader::OnStrikerLoaded() {
  if (++texturesCount >= totalTexturesCount) Complete();
}

void InAppStrikerDataLoader::CompleteWithWhatItHas() {
  if (bTexturesLoaded) return;
  for (const InAppStrikerCategory& category : categoriesList) {
    for (const StrikerPtr& striker : category.strikers) {
      if (striker->picturesArrived < 2) {
        engine::log::Warning(kTag, "striker {}: its pictures did not arrive in time; the default is shown",
                             striker->id);
        if (fallback_ != nullptr) striker->mainTexture = fallback_;
      }
    }
  }
  Complete();
}

void InAppStrikerDataLoader::Complete() {
  if (bTexturesLoaded) return;
  // Set before raising, so a listener already sees TexturesLoaded() as true and a nested call
  // returns at once.
  bTexturesLoaded = true;
  if (OnTexturesLoadedEvent.HasSubscribers()) OnTexturesLoadedEvent.Raise();
}

}  // namespace profile
