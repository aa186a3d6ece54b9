/*
 * Runs a sweep on a repeating schedule kept in game time. Start sets the first due time, Update
 * starts a sweep once it is reached and moves nextShineAt_ on, and the Shine coroutine steps the
 * material value over the following frames. Hiding the object stops the sweep, and showing it
 * again skips the due times that passed meanwhile.
 */
#include "shop/CarShineEffect.h"

#include <cmath>
#include <limits>

#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

double Now() {
    return engine::Engine::Get().clock().time();
}

}  // namespace

void CarShineEffect::ReadFields(const engine::FieldReader& f) {
    if (engine::GameObject* go = f.Reference("selfMat")) {
        selfMat.reset(go->GetComponent<engine::SpriteRenderer>());
        if (!selfMat) f.Error("selfMat", "\"" + go->name() + "\" has no SpriteRenderer");
    }
    timeEffect = f.Float("timeEffect", timeEffect);
    timeDelay = f.Float("timeDelay", timeDelay);
}

void CarShineEffect::Awake() {
    if (!selfMat) selfMat.reset(gameObject().GetComponent<engine::SpriteRenderer>());
}

void CarShineEffect::Start() {
    nextShineAt_ = Now() + timeEffect;
    scheduled_ = true;
}

// scheduled_ is false until Start has run, so an earlier enable leaves the due time alone.
void CarShineEffect::OnEnable() {
    // Sweeps that fell due while this was hidden or disabled did not happen.
    if (scheduled_) SkipPast(Now());
}

void CarShineEffect::Update() {
    const double now = Now();
    if (now < nextShineAt_) return;
    DoShine();
    SkipPast(now);
}

void CarShineEffect::SkipPast(double now) {
    if (timeDelay <= 0.0f) {
        // Without a repeat delay the next due time becomes infinity, which no clock reaches, so
        // the scheduled sweep runs once.
        if (nextShineAt_ <= now) nextShineAt_ = std::numeric_limits<double>::infinity();
        return;
    }
    // Adding whole delays keeps the rhythm: due at 0.5 with a delay of 2 and now at 5, the time
    // moves to 2.5, 4.5 and then 6.5.
    while (nextShineAt_ <= now)
        nextShineAt_ += timeDelay;
}

void CarShineEffect::OnDisable() {
    StopCoroutine(shineRoutine);
    // A sweep cut short would leave the band standing on the sprite.
    SetLocation(0.0f);
}

void CarShineEffect::DoShine() {
    if (!isActiveAndEnabled()) return;
    engine::SpriteRenderer* material = selfMat.get();
    if (!material || !material->HasFloat(kShineLocation)) return;
    // With a sweep longer than timeDelay the last one may still be running, and two coroutines
    // would overwrite each other's value.
    StopCoroutine(shineRoutine);
    shineRoutine = StartCoroutine(Shine());
}

engine::Routine CarShineEffect::Shine() {
    SetLocation(1.0f);
    // Halves round to even (the default floating-point rounding).
    const int steps = static_cast<int>(std::nearbyint(timeEffect * 60.0f));
    // 0.5 s gives 30 steps of 1/60 s, going from 1 down to 1/30 before the final 0. The check
    // keeps a very short timeEffect from dividing by zero.
    if (steps > 0) {
        const double wait = timeEffect / static_cast<double>(steps);
        for (int i = 0; i < steps; ++i) {
            SetLocation(1.0f - static_cast<float>(i) / static_cast<float>(steps));
            co_await engine::WaitForSeconds(wait);
        }
    }
    SetLocation(0.0f);
}

void CarShineEffect::SetLocation(float location) {
    engine::SpriteRenderer* material = selfMat.get();
    if (material && material->HasFloat(kShineLocation))
        material->SetFloat(kShineLocation, location);
}
