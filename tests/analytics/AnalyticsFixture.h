#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/MMPManager.h"
#include "engine/core/Log.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// A running engine with the local analytics, remote-configuration and measurement stand-ins
// stepped against its virtual clock, in a data directory of their own, and fresh singletons.
class AnalyticsFixture : public EngineFixture {
protected:
    using Mode = platform::LocalServiceThread::Mode;

    AnalyticsFixture()
        : services_(time_), stack_(dir_.path().string(), time_, Mode::Stepped, services_) {
        FirebaseManager::ResetInstanceForTests();
        MMPManager::ResetInstanceForTests();
        engine_.AddSystem(&services_);
        engine::Log::ClearHistory();
    }
    ~AnalyticsFixture() override {
        FirebaseManager::ResetInstanceForTests();
        MMPManager::ResetInstanceForTests();
        engine_.RemoveSystem(&services_);
    }

    platform::LocalAnalyticsService& analytics() { return stack_.analytics(); }
    platform::LocalRemoteConfigService& remote() { return stack_.remoteConfig(); }
    platform::LocalMeasurementService& measurement() { return stack_.measurement(); }

    // Initialize() and the frames that cover the dependency check's answer.
    void StartAnalytics() {
        FirebaseManager::Instance().Initialize();
        Seconds(1.0);
    }

    // Every line of a file in the data directory, parsed.
    std::vector<nlohmann::json> Lines(const std::string& name) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir_.File(name));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return lines;
    }

    // "name" of every event, or "name=value" of every user property, in the order received.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : analytics().ReceivedEvents())
            names.push_back(e.name);
        return names;
    }
    std::vector<std::string> Properties() {
        std::vector<std::string> out;
        for (const auto& p : analytics().ReceivedUserProperties()) {
            out.push_back(p.name + "=" + p.value);
        }
        return out;
    }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    TempDir dir_;
    platform::LocalServices services_;
    platform::LocalAnalyticsStack stack_;
};

}  // namespace testing_support
