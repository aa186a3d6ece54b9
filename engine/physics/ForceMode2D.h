#pragma once

namespace engine {

// How Rigidbody2D::AddForce / AddTorque apply their amount.
enum class ForceMode2D {
    Force,    // N (or N-m): acts during the next physics step only, then is cleared
    Impulse,  // N-s (or N-m-s): changes the velocity at once
};

}  // namespace engine
