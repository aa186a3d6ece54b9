/*
 * Checks when a ceiling spike hangs, falls and disappears. Each test builds a spike with its two
 * flags set, runs some steps in the drawing state, and most then start play and look at the body
 * type, `isDropped` and the height. The tests that loop over a flag remove their objects at the
 * end of each round.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/CellingSpike.h"
#include "game/LevelEventRegistry.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::RigidbodyType2D;

class SpikeTest : public HazardFixture {
protected:
    // The spike is 1 m tall around y = 3, so its lower end is at 2.5. Both flags are set before
    // the first step runs.
    CellingSpike* Spike(bool dropOnTrigger, bool destroyOnGround = false) {
        GameObject* go = Box("spike", "KILLZONE", {0.0f, 3.0f}, {0.4f, 1.0f}, true);
        auto* spike = go->AddComponent<CellingSpike>();
        spike->isDropOnTrigger = dropOnTrigger;
        spike->isDestroyOnTouchGround = destroyOnGround;
        return spike;
    }
    static float Height(CellingSpike* spike) { return spike->transform().position().y; }
};

TEST_F(SpikeTest, HangsWhileThePlayerDrawsWithOrWithoutTrigger) {
    for (bool dropOnTrigger : {false, true}) {
        SCOPED_TRACE(dropOnTrigger);
        CellingSpike* spike = Spike(dropOnTrigger);
        Steps(50);
        // The body was not made static by the helper's caller, so this type comes from the spike's
        // own hanging state.
        EXPECT_EQ(spike->selfRig->bodyType(), RigidbodyType2D::Static);
        EXPECT_FALSE(spike->isDropped);
        EXPECT_FLOAT_EQ(Height(spike), 3.0f);
        GameObject::Destroy(&spike->gameObject());
        Frames(1);
    }
}

TEST_F(SpikeTest, WithoutTriggerItFallsOnTheFirstFrameOfPlay) {
    CellingSpike* spike = Spike(false);
    Steps(5);
    Play();
    Steps(1);
    EXPECT_TRUE(spike->isDropped);
    EXPECT_EQ(spike->selfRig->bodyType(), RigidbodyType2D::Dynamic);
    Steps(20);
    EXPECT_LT(Height(spike), 2.5f);
}

TEST_F(SpikeTest, WithTriggerItWaitsThroughPlayForDropSpikes) {
    CellingSpike* spike = Spike(true);
    // Plays the part of a button's event list: `Bind` hooks the drop to it by name, and the spike
    // must stay up until `Invoke`.
    engine::Event<> button;
    ASSERT_TRUE(LevelEventRegistry::Bind("DropSpikes", spike->gameObject(), button));
    Steps(2);
    Play();
    Steps(30);
    EXPECT_FALSE(spike->isDropped);
    EXPECT_FLOAT_EQ(Height(spike), 3.0f);

    button.Invoke();
    Steps(20);
    EXPECT_TRUE(spike->isDropped);
    EXPECT_LT(Height(spike), 2.5f);
}

TEST_F(SpikeTest, LandingOnGroundRemovesItOnlyWhenAskedTo) {
    for (bool destroyOnGround : {true, false}) {
        SCOPED_TRACE(destroyOnGround);
        engine::Log::ClearHistory();
        GameObject* ground = Box("ground", "Ground", {0.0f, 0.0f}, {4.0f, 1.0f}, false);
        // A `Ref` reads as null once its object is destroyed, which a plain pointer could not
        // show.
        engine::Ref<GameObject> spike(&Spike(false, destroyOnGround)->gameObject());
        Steps(1);
        Play();
        Steps(60);
        EXPECT_EQ(spike.get() == nullptr, destroyOnGround);
        EXPECT_EQ(Logged("Got tag ground: True"), destroyOnGround ? 1 : 0);
        GameObject::Destroy(ground);
        if (spike) GameObject::Destroy(spike.get());
        // Back to drawing, so that the next round's spike hangs until its own `Play`.
        game_->SetState(GameState::WAITDRAW);
        Frames(1);
    }
}

}  // namespace
}  // namespace hazard_test
