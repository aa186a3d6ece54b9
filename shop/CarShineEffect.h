#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

// A bright band that sweeps across a sprite now and then. The sprite's material draws the band
// at its float "_ShineLocation" (1 to 0 moves it across, 0 hides it); a material without that
// float never shines.
class CarShineEffect : public engine::Component {
public:
    // The material's name for the band's place.
    static constexpr const char* kShineLocation = "_ShineLocation";

    // The sprite whose material shines (the SpriteRenderer on this object when not given).
    engine::Ref<engine::SpriteRenderer> selfMat;
    // Seconds of one sweep, and the delay before the first.
    float timeEffect = 0.5f;
    // Seconds between sweeps.
    float timeDelay = 2.0f;
    // The sweep now running.
    engine::RoutineHandle shineRoutine;

    // Starts a sweep, when this is active and enabled and the material can shine.
    void DoShine();
    // One sweep: "_ShineLocation" from 1 down in steps of a 60th of a second, then 0.
    engine::Routine Shine();

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CarShineEffect"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetLocation(float location);
    // Moves the schedule to the first sweep after `now` (none when timeDelay is not positive).
    void SkipPast(double now);

    // Game time of the next DoShine. The schedule keeps its rhythm while the object is hidden
    // (as a repeating timer would); a sweep falling due then simply does not happen.
    double nextShineAt_ = 0.0;
    bool scheduled_ = false;
};
