#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemTimeSource.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SqliteKeyValueStore.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/plumora";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/plumora";
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    engine_.reset();
    engine::PlayerPrefs::Install(nullptr);
    engine::Log::SetFile("");
}

bool GameApp::Boot(std::string& error) {
    dataDir_ = options_.dataDir ? *options_.dataDir : DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec || !std::filesystem::is_directory(dataDir_)) {
        error = "data directory " + dataDir_ + " cannot be created: " + ec.message();
        return false;
    }
    engine::Log::SetFile(dataDir_ + "/plumora.log");

    store_ = engine::SqliteKeyValueStore::Open(dataDir_ + "/prefs.db");
    engine::PlayerPrefs::Install(store_.get());

    if (options_.headless) {
        engine::LocalDateTime start = engine::SystemTimeSource::HostLocalNow();
        if (options_.clock) engine::LocalDateTime::Parse(*options_.clock, start);
        auto virtualTime = std::make_unique<engine::VirtualTimeSource>(
            start, engine::SystemTimeSource::LocalUtcOffsetMinutes());
        virtualTime_ = virtualTime.get();
        time_ = std::move(virtualTime);
    } else {
        time_ = std::make_unique<engine::SystemTimeSource>();
    }
    engine_ = std::make_unique<engine::Engine>(*time_, options_.seed);

    engine_->scenes().RegisterScene(0, "Main", [] {});
    engine_->scenes().LoadSceneNow(0);
    return true;
}

void GameApp::Frame(float seconds) {
    if (virtualTime_) virtualTime_->Advance(seconds);
    engine_->Frame(seconds);
}
