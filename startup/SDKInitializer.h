#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/LocalDateTime.h"
#include "engine/core/Routine.h"

namespace Rampline {

// Starts the outside services when the start-up scene comes up: the remote-configuration
// defaults as soon as it is created, then, one frame apart, the measurement partner, the
// analytics service and the session count. The services are started a frame apart so that each
// one's start-up work lands in a frame of its own.
class SDKInitializer : public engine::Component {
public:
    // Counts this start as a session at local time `now`: the session number, the whole days
    // since the first session (fraction cut off) and the number of distinct such days, saved
    // and sent as the user property "session_id" = "ss{session}:dfi{days}:d{engaged days}".
    // Returns the property's value.
    static std::string CountSession(const engine::LocalDateTime& now);

    const char* typeName() const override { return "SDKInitializer"; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine StartServices();
};

}  // namespace Rampline
