/*
 * Checks that the view shows the tail of the log its manager holds, lets presses through and
 * leaves no callback behind. The fixture builds one panel through Create; the tests then log
 * through the manager and read the view's Text, so each line travels through onTextChanged.
 */
#include "tools/NotiManagerView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineFixture.h"
#include "tools/NotiManager.h"

namespace {

class NotiManagerViewTest : public testing_support::EngineFixture {
protected:
    NotiManagerViewTest() {
        canvas_ = engine::Canvas::Create("Canvas");
        view_ = NotiManagerView::Create(canvas_->transform());
        manager_ = view_->gameObject().GetComponent<NotiManager>();
    }
    engine::Canvas* canvas_ = nullptr;
    NotiManagerView* view_ = nullptr;
    NotiManager* manager_ = nullptr;
};

TEST_F(NotiManagerViewTest, ShowsTheEndOfTheLogNewestLineLast) {
    ASSERT_EQ(manager_, NotiManager::Instant());
    manager_->Log("<color=red>first</color>");
    EXPECT_EQ("<color=red>first</color>", view_->text()->text);
    for (int i = 2; i <= 100; ++i)
        manager_->Log("line " + std::to_string(i));

    const std::string& shown = view_->text()->text;
    const std::string firstShown = "line " + std::to_string(100 - NotiManagerView::kShownLines + 1);
    EXPECT_EQ(0u, shown.find(firstShown + "\n"));
    EXPECT_EQ(shown.size() - std::string("line 100").size(), shown.rfind("line 100"));
    EXPECT_NE(std::string::npos, manager_->text().find("first"));  // the log itself keeps it all
}

TEST_F(NotiManagerViewTest, ThePanelLetsPressesThroughAndUnbindsWhenDestroyed) {
    EXPECT_FALSE(engine::UiEventSystem::IsPointerOverUi({540, 1700}));
    engine::GameObject::Destroy(&view_->gameObject());
    Frames(1);
    EXPECT_EQ(nullptr, NotiManager::Instant());
}

TEST_F(NotiManagerViewTest, TheViewUnbindsWhenOnlyItGoes) {
    // Destroys the view component alone. The object and its manager live on, so the callback,
    // which captured the view, must be cleared by the view's OnDestroy.
    engine::GameObject::Destroy(view_);
    Frames(1);
    EXPECT_FALSE(manager_->onTextChanged);
    manager_->Log("still logs");
    EXPECT_NE(std::string::npos, manager_->text().find("still logs"));
}

}  // namespace
