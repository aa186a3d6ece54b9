#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

// An analytics event held back until the analytics service is ready.
class FirebaseEvent {
public:
    FirebaseEvent(std::string eventName, std::vector<platform::AnalyticsParameter> parameters)
        : EventName(std::move(eventName)), Parameters(std::move(parameters)) {}

    const std::string EventName;
    const std::vector<platform::AnalyticsParameter> Parameters;
};
