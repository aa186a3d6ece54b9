/*
 * Destroys the car when the trigger this component listens to touches an object tagged "Ground".
 * The car is taken from the data or, failing that, found among the parents in Awake.
 */
#include "game/CarRoofGroundCheck.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/CarController.h"
#include "game/ReferencedComponent.h"
#include "tools/Debug.h"

void CarRoofGroundCheck::ReadFields(const engine::FieldReader& f) {
    carControl.reset(ReferencedComponent<CarController>(f, "carControl", "CarController"));
}

void CarRoofGroundCheck::Awake() {
    if (!carControl) carControl.reset(gameObject().GetComponentInParent<CarController>());
}

void CarRoofGroundCheck::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Ground")) return;
    Debug::Log("Body car touched ground");
    // DestroyCar ignores the call once the goal is reached.
    if (CarController* car = carControl.get()) car->DestroyCar();
}
