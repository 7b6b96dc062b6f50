#include "app/device_platform.h"

#include <SDL.h>

#include "engine/game_object.h"
#include "engine/render/camera.h"

namespace app {

AppDevicePlatform::AppDevicePlatform() {
  background_ = &engine::GameObject::Create("BGCamera").AddComponent<engine::Camera>();
  background_->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
  background_->SetCullingMask(0);  // only its colour
  background_->SetDepth(1);
}

void AppDevicePlatform::AttachBoardCamera(engine::Camera& camera) {
  background_->SetBackgroundColor(camera.backgroundColor());
  camera.SetDepth(kBoardCameraDepth);
  camera.SetClearFlags(engine::Camera::ClearFlags::Nothing);
}

void AppDevicePlatform::SetScreenSleepDisabled(bool disabled) {
  // Headless and in tests SDL's video may not be up; the call then does nothing.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (disabled) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void AppDevicePlatform::SetBackgroundCameraDepth(int depth) {
  background_->SetDepth(static_cast<float>(depth));
}

}  // namespace app
