/*
 * Parses the options, boots the game once and hands it to one of four modes: the forgiveness
 * table, the contact sheet, the headless command loop or the window. The modes are tried in that
 * order and the first match decides the exit code. Bad arguments exit with 2, a failed set-up with
 * 1.
 */
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/GameDriverCommands.h"
#include "app/HeadlessDriver.h"
#include "app/KitDriverCommands.h"
#include "app/LevelContactSheet.h"
#include "app/LevelForgiveness.h"
#include "app/ShippedLevels.h"
#include "app/StartUpDriverCommands.h"
#include "app/TempDataDir.h"
#include "app/WheelContactMeter.h"
#include "engine/app/AssetDirectory.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "plumora: %s\n\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("plumora %s\n", PLUMORA_VERSION);
        return 0;
    }

    // The level tools play on a data directory of their own, never the player's.
    std::optional<TempDataDir> toolData;
    // A data directory given in the options is used as it is, even by the level tools.
    if ((options.forgiveness || !options.contactSheet.empty()) && !options.dataDir) {
        toolData.emplace();
        if (toolData->path().empty()) {
            engine::Log::Error("cannot make a data directory for the level tools");
            return 1;
        }
        options.dataDir = toolData->path();
    }

    // Declared after toolData and therefore destroyed before it, so the temporary directory is
    // still there while the app shuts down.
    GameApp app(options);
    if (!app.Boot(error)) {
        engine::Log::Error(error);
        return 1;
    }
    // The option is the number of varied replays; zero means that the mode is off.
    if (options.forgiveness) {
        return RunLevelForgiveness(
            app, options.forgiveness,
            options.solutions.value_or(DefaultSolutionDir(engine::AssetDirectory())), std::cout);
    }
    if (!options.contactSheet.empty())
        return RunLevelContactSheet(app, options.contactSheet, std::cout);
    if (options.headless) {
        // Answers go to stdout, one per line; logs stay on stderr.
        std::ios::sync_with_stdio(false);
        HeadlessDriver driver(app);
        AddGameDriverCommands(driver, app);
        AddStartUpDriverCommands(driver, app);
        // Registers with the engine, so it is created after Boot and lives until Run returns.
        WheelContactMeter wheels(app.engine());
        AddWheelDriverQuery(driver, wheels);
        AddKitDriverCommands(driver, app);
        return driver.Run(std::cin, std::cout);
    }
    return app.RunWindow();
}
