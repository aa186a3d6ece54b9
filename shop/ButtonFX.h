#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

// Shakes a button through its animator's "IsShake" switch (the restart button when the cars
// are stuck).
class ButtonFX : public engine::Component {
public:
    void Shake(bool isShake);

    bool isShaking = false;
    engine::Animator* btnAnim = nullptr;  // found on this object when not set

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "ButtonFX"; }

protected:
    void Awake() override;
};
