// The on-screen log keeps clear of the service kit's banner at the bottom of the screen.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/AdManager.h"
#include "tests/kit/KitFixture.h"
#include "tools/NotiManager.h"
#include "tools/NotiManagerView.h"

namespace {

class NotiManagerBannerTest : public kit_testing::KitFixture {
protected:
    // Builds a fresh canvas and log panel. A row's ad manager has to exist before this call,
    // because NotiManager looks for one a single time, in its Awake, and does not follow later
    // changes.
    engine::RectTransform& MakeLog() {
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        NotiManagerView* view = NotiManagerView::Create(canvas->transform());
        return *view->gameObject().GetComponent<engine::RectTransform>();
    }
};

TEST_F(NotiManagerBannerTest, TheLogRisesAboveAnAllowedBottomBanner) {
    struct Case {
        bool hasKit;
        bool allowed;
        platform::MediationViewAnchor position;
        bool raised;
    };
    using platform::MediationViewAnchor;
    // From row to row one condition changes: no ad manager, a banner that is not allowed, then an
    // allowed one at the bottom centre, bottom left and top. The two bottom rows show that the
    // "Bottom" prefix of the anchor's name decides, not one particular anchor.
    const Case cases[] = {
        {false, false, MediationViewAnchor::BottomCenter, false},
        {true, false, MediationViewAnchor::BottomCenter, false},
        {true, true, MediationViewAnchor::BottomCenter, true},
        {true, true, MediationViewAnchor::BottomLeft, true},
        {true, true, MediationViewAnchor::TopCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        engine::GameObject* kit = nullptr;
        if (c.hasKit) {
            kit = engine::GameObject::Create("AdManager");
            auto* ads = kit->AddComponent<Kestrin::AdManager>();
            ads->_isBannerCurrentlyAllow = c.allowed;
            ads->_bannerPosition = c.position;
        }
        engine::RectTransform& panel = MakeLog();
        const float left = panel.offsetMin().x;
        if (c.raised) {
            EXPECT_FLOAT_EQ(NotiManager::kBannerClearance, panel.offsetMin().y);
        } else {
            // An unraised panel keeps the view's own margin of 16, far below the clearance of 320.
            EXPECT_LT(panel.offsetMin().y, NotiManager::kBannerClearance);
        }
        EXPECT_FLOAT_EQ(left, panel.offsetMin().x);
        engine::GameObject::Destroy(&panel.gameObject());
        if (kit) engine::GameObject::Destroy(kit);
        // The frame lets the destroyed objects go before the next row looks for an ad manager.
        Frames(1);
    }
}

}  // namespace
