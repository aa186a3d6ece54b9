#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/GameDriverCommands.h"
#include "app/HeadlessDriver.h"
#include "app/KitDriverCommands.h"
#include "app/StartUpDriverCommands.h"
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

    GameApp app(options);
    if (!app.Boot(error)) {
        engine::Log::Error(error);
        return 1;
    }
    if (options.headless) {
        // Answers go to stdout, one per line; logs stay on stderr.
        std::ios::sync_with_stdio(false);
        HeadlessDriver driver(app);
        AddGameDriverCommands(driver, app);
        AddStartUpDriverCommands(driver, app);
        AddKitDriverCommands(driver, app);
        return driver.Run(std::cin, std::cout);
    }
    return app.RunWindow();
}
