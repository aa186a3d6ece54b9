// Closing the language popup asks the service kit's ad manager for its banner, where the kit is
// part of the scene.

#include <gtest/gtest.h>

#include "data/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/AdManager.h"
#include "tests/kit/KitFixture.h"

namespace {

class LanguagePopupKitBannerTest : public kit_testing::KitFixture {
protected:
    LanguagePopupKitBannerTest() {
        ads_ = engine::GameObject::Create("AdManager")->AddComponent<Kestrin::AdManager>();
        ads_->_BannerAdUnitID = "729fae923d5a4fd1";
        ads_->Init(nullptr);
        Seconds(0.5);
        // Someone has set the kit's banner up, so a request goes straight through.
        ads_->InitBanner();
        Seconds(0.5);
    }

    Kestrin::LanguageManager* Popup() {
        engine::GameObject* popup = engine::GameObject::Create("languagePopup");
        popup->SetActive(false);
        auto* manager = popup->AddComponent<Kestrin::LanguageManager>();
        popup->SetActive(true);
        return manager;
    }

    Kestrin::AdManager* ads_ = nullptr;
};

TEST_F(LanguagePopupKitBannerTest, ClosingThePopupShowsTheKitsBanner) {
    Kestrin::LanguageManager* manager = Popup();
    Frames(1);  // a first launch: the popup stays open
    EXPECT_TRUE(manager->gameObject().activeSelf());
    EXPECT_FALSE(ads_->isBannerCurrentlyAllow());
    manager->ClosePopUp();
    Seconds(0.6);
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_TRUE(ads_->isBannerCurrentlyAllow());
    EXPECT_FALSE(MediationRequests("show", "banner").empty());
}

TEST_F(LanguagePopupKitBannerTest, ALaterLaunchClosesThePopupAndShowsTheBannerOnItsFirstFrame) {
    engine::PlayerPrefs::SetInt("LAN", 3);
    Kestrin::LanguageManager* manager = Popup();
    Seconds(0.6);
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_TRUE(ads_->isBannerCurrentlyAllow());
}

}  // namespace
