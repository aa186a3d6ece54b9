#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
class LineRenderer;
}  // namespace engine

// A laser beam between two emitters. Its collider (a trigger the level tags "KILLZONE") does
// the harm; a triggerable laser shows its beam but stays harmless until LazerOn.
class LazerTrap : public engine::Component {
public:
    // Harmless until switched on.
    bool isTriggerable = false;
    // The beam, drawn from lazerTop to lazerBottom.
    engine::Ref<engine::LineRenderer> lazerRenderer;
    engine::Ref<engine::Collider2D> lazerCollider;
    // The beam's two ends.
    engine::Ref<engine::GameObject> lazerTop;
    engine::Ref<engine::GameObject> lazerBottom;
    // Wider, fainter lines behind the beam (optional): its glow, innermost first.
    std::vector<engine::Ref<engine::LineRenderer>> lazerGlow;

    // Event entry: a triggerable laser becomes harmful.
    void LazerOn();
    // The beam hurts now.
    bool isArmed() const;

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "LazerTrap"; }

protected:
    void Start() override;
    void Update() override;

private:
    // The beam, then its glow lines.
    std::vector<engine::LineRenderer*> Lines() const;
    // Flicker of the beam's brightness at a time, 0..1 around 1 (look only).
    static float Flicker(double seconds);

    // A line's alphas and widths as the file gave them.
    struct Look {
        float startAlpha = 1.0f;
        float endAlpha = 1.0f;
        float startWidth = 0.0f;
        float endWidth = 0.0f;
    };
    // The beam's, then each glow's.
    std::vector<Look> looks_;
};
