#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/SdlRenderBackend.h"
#include "platform/permissions/IPermissionService.h"

// What the command line asked for.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::string> dataDir;  // --data-dir DIR
    uint64_t seed = 1;                   // --seed N
    std::optional<std::string> clock;    // --clock 2026-12-23T09:00:00 (headless start time)
    std::string demo;                    // --demo NAME
    std::string scene;                   // --scene NAME (kit: the service kit's scene)
    int windowWidth = 540;               // --window-size WxH (window points)
    int windowHeight = 960;
    // --drawing auto|gpu|software: how the window draws.
    engine::SdlWindowDef::Drawing drawing = engine::SdlWindowDef::Drawing::Automatic;
    // --region eea: the local consent service places the device in the European Economic Area,
    // where the privacy form is required.
    bool inEea = false;
    // --notifications allow|deny: how the local permission service answers the question.
    std::optional<platform::IPermissionService::Answer> notificationAnswer;
    // --ads CONFIG: how the local ad services answer from the start, as the driver's "ads"
    // command's "config" object (JSON).
    std::optional<std::string> adsConfig;
    // --test-panel: the developer test panel in a release build.
    bool testPanel = false;
    // Level tools; both run the game headless on a data directory of their own.
    int forgiveness = 0;                   // --forgiveness N: replays N varied solutions a level
    std::string contactSheet;              // --contact-sheet DIR: a screenshot of every level
    std::optional<std::string> solutions;  // --solutions DIR (default tests/levels/solutions)

    // False with a message in `error` when the arguments cannot be understood.
    static bool Parse(int argc, char** argv, AppOptions& out, std::string& error);
    static const char* Usage();
};
