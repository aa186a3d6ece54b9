/*
 * Draws a flickering beam between two objects and switches the collider that makes it harmful.
 * ReadFields resolves the pieces, Start records each line's look, stretches the lines between the
 * two ends and sets the collider, and Update redraws from the recorded looks. No separate armed
 * flag is kept: the collider's enabled state decides both harm and brightness, so LazerOn only has
 * to enable it.
 */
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
    for (engine::GameObject* go : f.ReferenceList("lazerGlow")) {
        if (auto* line = go->GetComponent<engine::LineRenderer>()) {
            lazerGlow.emplace_back(line);
        } else {
            f.Error("lazerGlow", "\"" + go->name() + "\" has no LineRenderer");
        }
    }
}

// A missing beam or glow stays in the list as null, so index 0 is the beam and each index matches
// its entry in looks_. Callers must check for null.
std::vector<engine::LineRenderer*> LazerTrap::Lines() const {
    std::vector<engine::LineRenderer*> lines = {lazerRenderer.get()};
    for (const auto& glow : lazerGlow)
        lines.push_back(glow.get());
    return lines;
}

void LazerTrap::Start() {
    looks_.clear();
    // Taken before Update scales anything. Update multiplies these stored values, since scaling
    // the current ones would shrink the lines further every frame.
    for (engine::LineRenderer* line : Lines()) {
        Look look;
        if (line)
            look = {line->startColor().a, line->endColor().a, line->startWidth(), line->endWidth()};
        looks_.push_back(look);
    }
    if (lazerTop && lazerBottom) {
        std::vector<engine::Vec2> ends = {lazerTop->transform().position(),
                                          lazerBottom->transform().position()};
        for (engine::LineRenderer* line : Lines()) {
            if (!line) continue;
            line->useWorldSpace = true;
            line->SetPositions(ends);
        }
    }
    if (engine::Collider2D* beam = lazerCollider.get()) {
        beam->SetEnabled(true);
        // A triggerable laser starts harmless, whatever state its collider was loaded in.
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

// The weights add up to 1, so wave stays within -1..1 and the result within 0.76..1.0.
float LazerTrap::Flicker(double t) {
    // Two unrelated fast waves and a slow one: a hum that never repeats visibly.
    double wave =
        0.5 * std::sin(t * 47.0) + 0.3 * std::sin(t * 83.0 + 1.3) + 0.2 * std::sin(t * 7.0);
    return static_cast<float>(0.88 + 0.12 * wave);
}

void LazerTrap::Update() {
    const float brightness =
        (isArmed() ? 1.0f : kDisarmedBrightness) * Flicker(engine::Engine::Get().clock().time());
    std::vector<engine::LineRenderer*> lines = Lines();
    for (size_t i = 0; i < lines.size() && i < looks_.size(); ++i) {
        engine::LineRenderer* line = lines[i];
        if (!line) continue;
        const Look& look = looks_[i];
        line->SetColors(line->startColor().WithAlpha(look.startAlpha * brightness),
                        line->endColor().WithAlpha(look.endAlpha * brightness));
        // The core keeps most of its width; the glow breathes with the brightness.
        const float swing = i == 0 ? 0.3f : 1.0f;
        // At a brightness of 0.45 the core is drawn at 1 + 0.3 * (0.45 - 1) = 0.835 of its width,
        // a glow line at 0.45.
        const float width = 1.0f + swing * (brightness - 1.0f);
        line->SetWidth(look.startWidth * width, look.endWidth * width);
    }
}
