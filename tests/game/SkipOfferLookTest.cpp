// The skip offer's button as the scene builder makes it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "shop/ButtonChangeState.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class SkipOfferLookTest : public game_test::GameSceneFixture {};

TEST_F(SkipOfferLookTest, EveryOfferShowsTheSkipButtonAsAPillNeverAsABlankPlate) {
    engine::GameObject& button = game_->btnSkipLevel->gameObject();
    auto* look = button.GetComponent<ButtonChangeState>();
    auto* image = button.GetComponent<engine::UiImage>();
    ASSERT_TRUE(look && image);
    // The look a skip's advert switches on is a drawn button too.
    look->ChangeState(true);
    EXPECT_TRUE(image->sprite.valid());
    // Three more failures later the offer comes back in the button's normal look.
    for (int failures : {3, 4}) {
        SCOPED_TRACE(failures);
        look->ChangeState(true);
        game_->SetCurrentFailedAttemp(failures);
        ASSERT_TRUE(image->sprite.valid());
        EXPECT_EQ(image->sprite.name(), "btn_green");
    }
}

}  // namespace
