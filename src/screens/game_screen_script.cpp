/*
 * Turns clicks on the bound button into an AskLeaveMatch request, reading screenManager at each
 * click, so it may be set after binding.
 */
#include "screens/game_screen_script.h"

#include "engine/ui/button.h"
#include "screens/screen_manager_script.h"

namespace screens {

void GameScreenScript::OnBackButtonClicked() {
  if (screenManager != nullptr) screenManager->RunBackKey(BackKeyAction::AskLeaveMatch);
}

void GameScreenScript::BindBackButton(engine::ui::Button& button) {
  back_ = button.OnClickEvent.Subscribe([this] { OnBackButtonClicked(); });
}

}  // namespace screens
