#pragma once

#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonLinesFile.h"
#include "platform/LocalServiceThread.h"
#include "platform/remoteconfig/IRemoteConfigService.h"

namespace platform {

class LocalServices;

// The local stand-in for the remote-configuration service. What it serves comes from
// "remote_config.json" in the data directory (kConfigFileName), read once at construction, and
// from SetConfig (the driver's "remote_config" command) at run time. The file holds one object:
//   {"values": {"key": true | 12 | 0.5 | "text", ...},
//    "fetch": "success" | "failure" | "never",   // how fetches end (default "success")
//    "fetch_seconds": 1.0}                        // seconds a fetch takes (default 1)
// A fetch takes its outcome and values when it completes, so a change applies to fetches not
// yet completed; a "never" fetch waits until the outcome becomes something else.
//
// Every call except the typed reads is appended, as received, to "remote_config.jsonl"
// (kLogFileName): {"seq","t","call":"set_defaults","defaults":{...}}, {"call":"fetch",
// "cache_expiration_seconds":S}, {"call":"activate"}.
class LocalRemoteConfigService : public IRemoteConfigService {
public:
    static constexpr const char* kConfigFileName = "remote_config.json";
    static constexpr const char* kLogFileName = "remote_config.jsonl";

    enum class FetchOutcome { Success, Failure, Never };

    struct Config {
        RemoteConfigValues values;
        FetchOutcome fetch = FetchOutcome::Success;
        double fetchSeconds = 1.0;
    };
    // A change of what is served; fields left empty keep their value.
    struct ConfigChange {
        std::optional<RemoteConfigValues> values = std::nullopt;
        std::optional<FetchOutcome> fetch = std::nullopt;
        std::optional<double> fetchSeconds = std::nullopt;
    };

    LocalRemoteConfigService(const std::string& dataDir, const engine::TimeSource& time,
                             LocalServiceThread::Mode mode);
    ~LocalRemoteConfigService() override;

    void SetDefaults(RemoteConfigValues defaults, TaskCallback done) override;
    void Fetch(double cacheExpirationSeconds, TaskCallback done) override;
    FetchInfo GetFetchInfo() const override;
    void Activate(std::function<void(bool activated)> done) override;
    bool GetBool(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;

    // From any thread.
    void SetConfig(const ConfigChange& change);
    Config config() const;

    // Reads a configuration file: a file that does not exist gives the default configuration
    // silently; a bad one gives one logged error naming the file and the field, and the default
    // configuration.
    static Config ReadConfigFile(const std::string& path);
    // Reads a change from a JSON object ("values", "fetch", "fetch_seconds", each optional);
    // false with `error` naming the first bad field, and `out` untouched.
    static bool ParseConfigChange(const nlohmann::json& object, ConfigChange& out,
                                  std::string& error);
    // "success", "failure", "never".
    static const char* FetchOutcomeName(FetchOutcome outcome);
    static std::optional<FetchOutcome> ParseFetchOutcome(const std::string& name);

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    void CompleteFetch(TaskCallback done);
    const RemoteConfigValue* Find(const std::string& key) const;  // under mutex_

    const engine::TimeSource& time_;
    mutable std::mutex mutex_;
    Config config_;
    RemoteConfigValues defaults_;
    RemoteConfigValues fetched_;
    RemoteConfigValues active_;
    bool fetchedNotActive_ = false;
    std::optional<double> lastSuccessAt_;  // service clock
    FetchInfo info_;
    std::vector<TaskCallback> parkedFetches_;  // fetches waiting out a "never" outcome
    int64_t nextSeq_ = 1;
    JsonLinesFile log_;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
