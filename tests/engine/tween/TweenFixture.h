#pragma once

#include "engine/tween/TweenManager.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A running engine on a virtual clock with a tween manager.
class TweenFixture : public EngineFixture {
protected:
    engine::TweenManager tweens_;
};

}  // namespace testing_support
