// InAppStrikerCategoryScript: a category's heading in the striker shop's list.
// Dependencies: engine (Component, UI Text). Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui/text.h"

namespace screens {

class InAppStrikerCategoryScript : public engine::Component {
 public:
  engine::ui::Text* TitleText = nullptr;

  std::string Title() const { return TitleText != nullptr ? TitleText->text() : std::string(); }
  void SetTitle(std::string value) {
    if (TitleText != nullptr) TitleText->SetText(std::move(value));
  }
};

}  // namespace screens
