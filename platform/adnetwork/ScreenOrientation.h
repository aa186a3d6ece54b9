#pragma once

namespace platform {

// The orientation an app-open advert is requested for.
enum class ScreenOrientation { Portrait, Landscape };

// "portrait" or "landscape".
inline const char* ScreenOrientationName(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::Portrait ? "portrait" : "landscape";
}

}  // namespace platform
