#include "game/LazerTrap.h"

#include <cmath>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/ReferencedComponent.h"

namespace {

// A disarmed beam is drawn at this share of its brightness, so a player sees it is there.
constexpr float kDisarmedBrightness = 0.45f;

}  // namespace

void LazerTrap::ReadFields(const engine::FieldReader& f) {
    isTriggerable = f.Bool("isTriggerable", isTriggerable);
    lazerRenderer.reset(
        ReferencedComponent<engine::LineRenderer>(f, "lazerRenderer", "LineRenderer"));
    lazerCollider.reset(ReferencedComponent<engine::Collider2D>(f, "lazerCollider", "collider"));
    lazerTop.reset(f.Reference("lazerTop"));
    lazerBottom.reset(f.Reference("lazerBottom"));
    lazerGlow.reset(ReferencedComponent<engine::LineRenderer>(f, "lazerGlow", "LineRenderer"));
}

void LazerTrap::Start() {
    auto remember = [](engine::LineRenderer* line, Look& look) {
        if (!line) return;
        look = {line->startColor().a, line->endColor().a, line->startWidth(), line->endWidth()};
    };
    remember(lazerRenderer.get(), beamLook_);
    remember(lazerGlow.get(), glowLook_);
    if (lazerTop && lazerBottom) {
        std::vector<engine::Vec2> ends = {lazerTop->transform().position(),
                                          lazerBottom->transform().position()};
        for (engine::LineRenderer* line : {lazerRenderer.get(), lazerGlow.get()}) {
            if (!line) continue;
            line->useWorldSpace = true;
            line->SetPositions(ends);
        }
    }
    if (engine::Collider2D* beam = lazerCollider.get()) {
        beam->SetEnabled(true);
        if (isTriggerable) beam->SetEnabled(false);
    }
}

void LazerTrap::LazerOn() {
    if (!isTriggerable) return;
    if (engine::Collider2D* beam = lazerCollider.get()) beam->SetEnabled(true);
}

bool LazerTrap::isArmed() const {
    const engine::Collider2D* beam = lazerCollider.get();
    return beam && beam->enabled();
}

float LazerTrap::Flicker(double t) {
    // Two unrelated fast waves and a slow one: a hum that never repeats visibly.
    double wave =
        0.5 * std::sin(t * 47.0) + 0.3 * std::sin(t * 83.0 + 1.3) + 0.2 * std::sin(t * 7.0);
    return static_cast<float>(0.88 + 0.12 * wave);
}

void LazerTrap::Update() {
    const float brightness =
        (isArmed() ? 1.0f : kDisarmedBrightness) * Flicker(engine::Engine::Get().clock().time());
    auto shade = [brightness](engine::LineRenderer* line, const Look& look, float widthSwing) {
        if (!line) return;
        engine::Color start = line->startColor(), end = line->endColor();
        line->SetColors(start.WithAlpha(look.startAlpha * brightness),
                        end.WithAlpha(look.endAlpha * brightness));
        const float width = 1.0f + widthSwing * (brightness - 1.0f);
        line->SetWidth(look.startWidth * width, look.endWidth * width);
    };
    shade(lazerRenderer.get(), beamLook_, 0.3f);
    shade(lazerGlow.get(), glowLook_, 1.0f);
}
