#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What one impression earned, as the ad network reports it.
struct AdValue {
    // The amount in millionths of the currency unit (1000 = 0.001 USD).
    int64_t valueMicros = 0;
    // ISO 4217 code of the currency, e.g. "USD".
    std::string currencyCode;
};

}  // namespace platform
