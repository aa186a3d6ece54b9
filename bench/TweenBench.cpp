#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// One pass of the tween manager over 1,000 playing transform tweens (endless yoyo moves).
void BM_Advance1000Tweens(benchmark::State& state) {
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0});
    engine::Engine engine(time, 1);
    engine::TweenManager tweens;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("coin " + std::to_string(i));
        engine::TweenLocalPosition(go->transform(), {1.0f, 2.0f}, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    const float frame = 1.0f / 60.0f;
    time.Advance(frame);
    engine.Frame(frame);  // the tweens become due from the next frame on
    time.Advance(frame);
    engine.Frame(frame);
    for (auto _ : state) {
        tweens.Advance(frame, frame);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Advance1000Tweens);

}  // namespace
