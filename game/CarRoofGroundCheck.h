#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CarController;

// A trigger on a car's roof: a car that lands on its roof explodes.
class CarRoofGroundCheck : public engine::Component {
public:
    // The car this roof belongs to; the CarController above it when empty.
    engine::Ref<CarController> carControl;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "CarRoofGroundCheck"; }

protected:
    void Awake() override;
};
