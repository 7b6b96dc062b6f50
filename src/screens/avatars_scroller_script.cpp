/*
 * Keeps two pictures running past a window the size of this component's rectangle. Start creates
 * them one size apart, FixedUpdate moves them, and a picture that jumps to the opposite side gets
 * a new random sprite there.
 */
#include "screens/avatars_scroller_script.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"

namespace screens {

void AvatarsScrollerScript::GiveRandomSprite(engine::ui::Image& image) {
  // With no sprites or no engine the image keeps what it has.
  if (sprites.empty() || !engine::Engine::HasInstance()) return;
  const int i = engine::Engine::Instance().random().Range(0, static_cast<int>(sprites.size()));
  image.SetSprite(sprites[static_cast<std::size_t>(i)]);
}

void AvatarsScrollerScript::Start() {
  const engine::Vec2 size = engine::ui::RectOf(*this).sizeDelta();
  for (std::size_t i = 0; i < images_.size(); ++i) {
    const float offset = static_cast<float>(i);
    // The first picture fills the window; the second waits one size below it, or to its left when
    // horizontal.
    const engine::Vec2 at =
        IsVertical ? engine::Vec2(0, -offset * size.y) : engine::Vec2(-offset * size.x, 0);
    engine::ui::Image& image = engine::ui::CreateImage("Avatar", transform(), {0.5f, 0.5f}, at,
                                                       size, engine::Color::White());
    // The pictures are decoration and must not catch touches.
    image.SetRaycastTarget(false);
    GiveRandomSprite(image);
    images_[i] = &image;
  }
}

void AvatarsScrollerScript::FixedUpdate() {
  const engine::Vec2 size = engine::ui::RectOf(*this).sizeDelta();
  // With a fixed step of 0.02 seconds and Dir 1 this is 30 units.
  const float step = Dir * kSpeed * engine::Time::fixedDeltaTime();
  for (engine::ui::Image* image : images_) {
    if (image == nullptr) continue;
    engine::ui::RectTransform& rt = engine::ui::RectOf(*image);
    engine::Vec2 p = rt.anchoredPosition();
    bool jumped = false;
    if (IsVertical) {
      p.y += step;
      // With a height of 200, a picture at 190 that moves 30 reaches 220 and is put at -200.
      if (p.y > size.y) {
        p.y = -size.y;
        // Running down, the second picture starts at -size, so its first step already takes it
        // past the limit and up to +size, ready to follow the first.
        jumped = true;
      } else if (p.y < -size.y) {
        p.y = size.y;
        jumped = true;
      }
    } else {
      p.x += step;
      if (p.x > size.x) {
        p.x = -size.x;
        jumped = true;
      }
    }
    rt.SetAnchoredPosition(p);
    // The sprite changes only after a jump, when the picture lies outside the window, so the swap
    // isn't seen.
    if (jumped) GiveRandomSprite(*image);
  }
}

}  // namespace screens
