#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class SdlRenderBackend;

// The SDL event pump (first in every windowed frame): pointer and key events go to the
// engine's input in canvas pixels; the window being minimised or hidden sends the app to the
// background; closing it asks the app to quit. F11 toggles fullscreen; F12 saves a screenshot
// of the current frame as a PNG in $XDG_PICTURES_DIR (or the working directory) and logs
// where.
class SdlPlatformEvents : public EngineSystem {
public:
    explicit SdlPlatformEvents(SdlRenderBackend& window);

    void PollEvents() override;

    // Where F12 screenshots go (default as above); the file is named plumora-<n>.png.
    void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    // The path of the last screenshot taken, empty when none.
    const std::string& lastScreenshot() const { return lastScreenshot_; }
    // Saves the next finished frame; false when no folder is writable.
    bool SaveScreenshot();

private:
    int TouchId(int64_t finger, bool create);

    SdlRenderBackend* window_;
    std::string screenshotFolder_;
    std::string lastScreenshot_;
    bool background_ = false;
    std::map<int64_t, int> fingers_;
    int nextTouchId_ = 1;
};

}  // namespace engine
