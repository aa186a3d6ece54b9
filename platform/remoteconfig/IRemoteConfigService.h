#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "platform/remoteconfig/RemoteConfigValue.h"

namespace platform {

// The remote-configuration service as the game sees it: defaults, one fetch of remote values,
// activation, typed reads. Calls may come from any thread; asynchronous answers arrive on a
// thread of the service's own.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    // How an asynchronous operation ended. A task that ended is `completed`, whether it
    // succeeded or `faulted`.
    struct TaskResult {
        bool completed = false;
        bool faulted = false;
    };
    using TaskCallback = std::function<void(TaskResult result)>;

    enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
    struct FetchInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
        // The local time of the last fetch that succeeded (meaningful after one did).
        engine::LocalDateTime fetchTime;
    };

    // Values every read falls back on while no fetched value is active.
    virtual void SetDefaults(RemoteConfigValues defaults, TaskCallback done) = 0;
    // Fetches remote values; values fetched less than `cacheExpirationSeconds` ago are reused.
    virtual void Fetch(double cacheExpirationSeconds, TaskCallback done) = 0;
    virtual FetchInfo GetFetchInfo() const = 0;
    // Makes the last fetched values the active ones; `done` tells whether anything changed.
    virtual void Activate(std::function<void(bool activated)> done) = 0;

    // The active value of `key`, else its default, converted by the service; a key it does not
    // know gives false, 0, 0.0 or "".
    virtual bool GetBool(const std::string& key) const = 0;
    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    // Every key a read can find: those of the active values and of the defaults, sorted.
    virtual std::vector<std::string> GetKeys() const = 0;
};

const char* LastFetchStatusName(IRemoteConfigService::LastFetchStatus status);

}  // namespace platform
