/*
 * Checks that adding the SDK component creates the main-thread dispatcher within that call, since
 * no frame runs before the lookup.
 */
#include "startup/ZarvoGameSDK.h"

#include "engine/core/GameObject.h"
#include "startup/ZarvoMainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;

namespace {

class ZarvoGameSDKTest : public testing_support::EngineFixture {};

TEST_F(ZarvoGameSDKTest, MakesTheDispatcherAsSoonAsItIsCreated) {
    GameObject::Create("ZarvoGameSDK")->AddComponent<ZarvoFoundation::ZarvoGameSDK>();
    GameObject* made = GameObject::Find("ZarvoMainThreadDispatcher");
    ASSERT_NE(made, nullptr);
    // The object found by name must carry the same dispatcher that Instance returns, not a second
    // one.
    EXPECT_EQ(made->GetComponent<ZarvoFoundation::ZarvoMainThreadDispatcher>(),
              ZarvoFoundation::ZarvoMainThreadDispatcher::Instance());
}

}  // namespace
