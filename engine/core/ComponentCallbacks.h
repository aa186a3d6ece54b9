#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Collider2D;
class Component;
struct Collision2D;

// Which of the frame loop's callbacks and physics messages a component type overrides. The
// frame loop keeps a component on a pass's list only when it has something to do there, and
// physics messages skip components that would ignore them, so a scene full of pictures and
// colliders (a long line is one object with a collider per point) costs nothing per frame.
namespace ComponentCallbacks {

inline constexpr uint16_t kStart = 1;
inline constexpr uint16_t kFixedUpdate = 2;
inline constexpr uint16_t kUpdate = 4;
inline constexpr uint16_t kLateUpdate = 8;
inline constexpr uint16_t kTriggerEnter = 16;
inline constexpr uint16_t kTriggerStay = 32;
inline constexpr uint16_t kTriggerExit = 64;
inline constexpr uint16_t kCollisionEnter = 128;
inline constexpr uint16_t kCollisionExit = 256;
// What a component made without its type at hand is assumed to override.
inline constexpr uint16_t kAll = kStart | kFixedUpdate | kUpdate | kLateUpdate | kTriggerEnter |
                                 kTriggerStay | kTriggerExit | kCollisionEnter | kCollisionExit;

// Names the callbacks from a class derived from T: a pointer to a member that T and its bases
// below Component leave alone has Component's type.
template <class T>
struct Probe : T {
    template <class M>
    static constexpr bool kOverrides = !std::is_same_v<M, void (Component::*)()>;
    template <class M>
    static constexpr bool kOverridesTrigger = !std::is_same_v<M, void (Component::*)(Collider2D&)>;
    template <class M>
    static constexpr bool kOverridesCollision =
        !std::is_same_v<M, void (Component::*)(const Collision2D&)>;

    static constexpr uint16_t Of() {
        return (kOverrides<decltype(&Probe::Start)> ? kStart : 0) |
               (kOverrides<decltype(&Probe::FixedUpdate)> ? kFixedUpdate : 0) |
               (kOverrides<decltype(&Probe::Update)> ? kUpdate : 0) |
               (kOverrides<decltype(&Probe::LateUpdate)> ? kLateUpdate : 0) |
               (kOverridesTrigger<decltype(&Probe::OnTriggerEnter2D)> ? kTriggerEnter : 0) |
               (kOverridesTrigger<decltype(&Probe::OnTriggerStay2D)> ? kTriggerStay : 0) |
               (kOverridesTrigger<decltype(&Probe::OnTriggerExit2D)> ? kTriggerExit : 0) |
               (kOverridesCollision<decltype(&Probe::OnCollisionEnter2D)> ? kCollisionEnter : 0) |
               (kOverridesCollision<decltype(&Probe::OnCollisionExit2D)> ? kCollisionExit : 0);
    }
};

template <class T>
constexpr uint16_t Of() {
    if constexpr (std::is_final_v<T>) {
        return kAll;
    } else {
        return Probe<T>::Of();
    }
}

}  // namespace ComponentCallbacks
}  // namespace engine
