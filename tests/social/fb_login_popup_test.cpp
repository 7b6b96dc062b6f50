// The social-login popup over the menus, driven by taps: its buttons and loading bar
// through a refused and an accepted login, its cancel button and the back key.
#include <gtest/gtest.h>

#include "screens/screens_test_support.h"
#include "social/fb_login_popup_script.h"
#include "social/fb_script.h"
#include "social/scripted_social_sdk.h"

namespace social {
namespace {

class FBLoginPopupTest : public screens::testing::ScreensScene {
 protected:
  void SetUp() override {
    Build();
    manager->ShowScreen(screens::names::LOBBY_SCREEN);
    FBScript::Links links;
    links.sdk = &sdk;
    links.stats = stats.get();
    fb = &engine::GameObject::Create("FB").AddComponent<FBScript>(std::move(links));
    popup = &FBLoginPopupScript::Create(manager->transform(), fb,
                                        [this] { journal.push_back("header.show"); });
    manager->FBLoginPopup = popup;
    sdk.SetPlayer("Ana", "Lee", "10001", {});
    engine.Frame(1.0 / 60);
    journal.clear();
  }

  bool ButtonsShown() const { return popup->ButtonsPanel->activeInHierarchy(); }
  bool BarShown() const { return popup->LoadingBar->activeInHierarchy(); }

  testing::Journal sdkJournal;
  testing::ScriptedSdk sdk{sdkJournal};
  FBScript* fb = nullptr;
  FBLoginPopupScript* popup = nullptr;
};

TEST_F(FBLoginPopupTest, ARefusedLoginBringsTheButtonsBackAndAnAcceptedOneCloses) {
  EXPECT_FALSE(popup->Visible());
  popup->Show();
  Settle();
  ASSERT_TRUE(popup->Visible());
  EXPECT_TRUE(ButtonsShown());
  EXPECT_FALSE(BarShown());

  Tap(popup->LoginButton);
  EXPECT_FALSE(ButtonsShown());
  EXPECT_TRUE(BarShown());
  ASSERT_TRUE(sdk.HasPendingLogin());
  sdk.Cancel();
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(ButtonsShown());
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Logged("header.show"));

  Tap(popup->LoginButton);
  sdk.Accept();
  EXPECT_FALSE(popup->Visible());
  EXPECT_TRUE(Logged("header.show"));
  EXPECT_TRUE(fb->IsLogedIn());
  EXPECT_EQ(fb->UserName(), "Ana Lee");
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");
}

// With no client library the login fails while the button is being handled: the popup
// must still end up with its buttons, not a bar that waits for ever.
TEST_F(FBLoginPopupTest, ALoginThatFailsAtOnceLeavesTheButtons) {
  FBScript::Links links = fb->links();
  links.sdk = nullptr;
  fb->SetLinks(std::move(links));
  popup->Show();
  Settle();
  Tap(popup->LoginButton);
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(ButtonsShown());
  EXPECT_FALSE(BarShown());
}

TEST_F(FBLoginPopupTest, CancelAndTheBackKeyCloseItButNotWhileSigningIn) {
  popup->Show();
  Settle();
  Tap(popup->CancelButton);
  EXPECT_FALSE(popup->Visible());
  EXPECT_TRUE(sdkJournal.empty());

  popup->Show();
  Settle();
  manager->OnBackButtonPressed();
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN") << "the key closed the popup, not the lobby";

  popup->Show();
  Settle();
  Tap(popup->LoginButton);
  manager->OnBackButtonPressed();
  EXPECT_TRUE(popup->Visible()) << "the sign-in under way keeps it open";
  sdk.Accept();
  EXPECT_FALSE(popup->Visible());
}

// A login started elsewhere (the login screen) while the popup is closed does not raise
// the header through the popup.
TEST_F(FBLoginPopupTest, AClosedPopupIgnoresOtherLogins) {
  fb->FBLogin();
  sdk.Accept();
  ASSERT_TRUE(fb->IsLogedIn());
  EXPECT_FALSE(Logged("header.show"));
  EXPECT_FALSE(popup->Visible());
}

}  // namespace
}  // namespace social
