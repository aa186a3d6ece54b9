/*
 * Times one engine frame over a thousand components that each turn their object, with virtual time
 * moved on by the same step before each frame. Creating the objects stays outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() + 90.0f * 0.016f);
    }
};

// One frame of 1,000 objects that each have an Update component.
void BM_Frame1000UpdateComponents(benchmark::State& state) {
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0});
    engine::Engine engine(time, 1);
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject::Create("spinner " + std::to_string(i))->AddComponent<Spinner>();
    }
    const float frame = 1.0f / 60.0f;
    for (auto _ : state) {
        time.Advance(frame);
        engine.Frame(frame);
    }
    // A thousand items per iteration, so the reported rate reads as component updates per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000UpdateComponents);

}  // namespace
