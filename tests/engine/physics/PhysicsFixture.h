/*
 * Shared base for the physics tests: a running engine with a physics world, helpers that build
 * static boxes and balls or crates with bodies, and a component that records collision and trigger
 * messages. A test creates its objects, calls Steps to move the simulation on by whole fixed
 * steps, then reads positions or the log. The log sits on an object as any other component does,
 * so it hears only that object's messages.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

// Writes down every physics message its object hears, as "Kind other-name".
class MessageLog : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Note("CollisionEnter", *c.collider);
        enters.push_back(c);
        // Called last, so the callback already finds this collision in entries and enters.
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        Note("CollisionExit", *c.collider);
    }

    // The entries without the stays.
    std::vector<std::string> WithoutStays() const {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (e.rfind("TriggerStay", 0) != 0) out.push_back(e);
        }
        return out;
    }

    std::vector<std::string> entries;
    // Also written here, for a log whose object may be destroyed before the test looks.
    std::vector<std::string>* copyTo = nullptr;
    // Copies, because the argument is only a reference for the duration of the call.
    std::vector<engine::Collision2D> enters;
    std::function<void(const engine::Collision2D&)> onCollisionEnter;

private:
    void Note(const char* kind, engine::Collider2D& other) {
        entries.push_back(std::string(kind) + " " + other.gameObject().name());
        // Copies the line just stored, so both lists get the same text in the same order.
        if (copyTo) copyTo->push_back(entries.back());
    }
};

// A running engine with a physics world; one Step() is one frame holding exactly one fixed
// step of 0.02 s.
class PhysicsFixture : public testing_support::EngineFixture {
protected:
    static constexpr float kStep = engine::Clock::kFixedDeltaTime;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // The time source has to move before the frame runs, and by the same amount, so that
            // the frame finds exactly one fixed step due.
            time_.Advance(kStep);
            engine_.Frame(kStep);
        }
    }

    // A static box (no rigid body) with its top at `top`.
    engine::GameObject* Ground(const std::string& name, engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The position is the middle of the box: centre y -0.5 with height 1 puts its top at 0.
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    engine::GameObject* Ball(const std::string& name, engine::Vec2 position, float radius) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return go;
    }

    engine::GameObject* Crate(const std::string& name, engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }

    // The object must have a rigid body, as those from Ball and Crate do; the result is
    // dereferenced without a check.
    static engine::Rigidbody2D& Body(engine::GameObject* go) {
        return *go->GetComponent<engine::Rigidbody2D>();
    }

    // Built anew for each test, and destroyed before the engine in the base class, since derived
    // members go first.
    engine::PhysicsWorld2D world_;
};

}  // namespace physics_test
