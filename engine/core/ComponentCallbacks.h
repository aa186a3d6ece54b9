#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// Which of the frame loop's callbacks a component type overrides. The frame loop keeps a
// component on a pass's list only when it has something to do there, so a scene full of
// pictures and colliders costs nothing per frame.
namespace ComponentCallbacks {

inline constexpr uint8_t kStart = 1;
inline constexpr uint8_t kFixedUpdate = 2;
inline constexpr uint8_t kUpdate = 4;
inline constexpr uint8_t kLateUpdate = 8;
// What a component made without its type at hand is assumed to override.
inline constexpr uint8_t kAll = kStart | kFixedUpdate | kUpdate | kLateUpdate;

// Names the callbacks from a class derived from T: a pointer to a member that T and its bases
// below Component leave alone has Component's type.
template <class T>
struct Probe : T {
    template <class M>
    static constexpr bool kOverrides = !std::is_same_v<M, void (Component::*)()>;

    static constexpr uint8_t Of() {
        return (kOverrides<decltype(&Probe::Start)> ? kStart : 0) |
               (kOverrides<decltype(&Probe::FixedUpdate)> ? kFixedUpdate : 0) |
               (kOverrides<decltype(&Probe::Update)> ? kUpdate : 0) |
               (kOverrides<decltype(&Probe::LateUpdate)> ? kLateUpdate : 0);
    }
};

template <class T>
constexpr uint8_t Of() {
    if constexpr (std::is_final_v<T>) {
        return kAll;
    } else {
        return Probe<T>::Of();
    }
}

}  // namespace ComponentCallbacks
}  // namespace engine
