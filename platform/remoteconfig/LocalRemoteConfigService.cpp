/*
 * Plays a remote-configuration service from a local file. Values move from config_ to fetched_
 * when a fetch succeeds and on to active_ when they are activated, while defaults_ answers for
 * keys that active_ lacks. SetDefaults, Fetch and Activate log the call at once and finish on
 * thread_, where their callbacks run; the typed reads answer at once. mutex_ guards this state and
 * the log's sequence numbers, and is released before a callback runs, so a callback may call the
 * service again. A fetched value stays invisible to reads until Activate's task has run.
 */
#include "platform/remoteconfig/LocalRemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TimeSource.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// How the service turns a value into the type asked for.
struct ServiceConversion {
    // Text counts as true only when it equals one of the listed words, ignoring case: "Yes" is
    // true, while "2" and " true" with its leading space are false.
    static bool ToBool(const RemoteConfigValue& value) {
        if (const bool* b = std::get_if<bool>(&value)) return *b;
        if (const int64_t* i = std::get_if<int64_t>(&value)) return *i != 0;
        if (const double* d = std::get_if<double>(&value)) return *d != 0.0;
        std::string text = std::get<std::string>(value);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text == "true" || text == "1" || text == "t" || text == "yes" || text == "y" ||
               text == "on";
    }
    static int64_t ToLong(const RemoteConfigValue& value) {
        if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
        if (const int64_t* i = std::get_if<int64_t>(&value)) return *i;
        if (const double* d = std::get_if<double>(&value)) {
            // Casting a double beyond the range of int64_t is undefined, so such values,
            // infinities and NaN give 0. The limit lies just under 2^63, about 9.223e18. Within it
            // the fraction is cut off: 3.9 gives 3 and -3.9 gives -3.
            if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return 0;
            return static_cast<int64_t>(*d);
        }
        const std::string& text = std::get<std::string>(value);
        int64_t out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be a number that fits: "42" gives 42, while "42px", "+42" and an
        // empty text give 0.
        return ec == std::errc() && end == text.data() + text.size() ? out : 0;
    }
    static double ToDouble(const RemoteConfigValue& value) {
        if (const bool* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
        if (const int64_t* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
        if (const double* d = std::get_if<double>(&value)) return *d;
        const std::string& text = std::get<std::string>(value);
        double out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The same whole-text rule as in ToLong; from_chars also ignores the locale, so the
        // decimal sign is a point everywhere.
        return ec == std::errc() && end == text.data() + text.size() ? out : 0.0;
    }
    static std::string ToString(const RemoteConfigValue& value) {
        if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
        if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
        if (const double* d = std::get_if<double>(&value)) {
            char buf[64];
            // Gives the shortest text that reads back as the same double: 0.1 becomes "0.1" and
            // 2.0 becomes "2".
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
            return ec == std::errc() ? std::string(buf, end) : std::string();
        }
        return std::get<std::string>(value);
    }
};

Json ValueJson(const RemoteConfigValue& value) {
    // Json is built from the held alternative itself, so a boolean, number or string keeps its own
    // JSON type in the log.
    return std::visit([](const auto& v) { return Json(v); }, value);
}

Json ValuesJson(const RemoteConfigValues& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values)
        object[key] = ValueJson(value);
    return object;
}

}  // namespace

LocalRemoteConfigService::LocalRemoteConfigService(const std::string& dataDir,
                                                   const engine::TimeSource& time,
                                                   LocalServiceThread::Mode mode)
    : time_(time),
      config_(ReadConfigFile(dataDir + "/" + kConfigFileName)),
      log_(dataDir + "/" + kLogFileName),
      thread_("remote-config", time, mode) {}

LocalRemoteConfigService::~LocalRemoteConfigService() = default;

// The call is logged at once, but the defaults take effect only when the posted task runs; a read
// made before that still sees the old ones. The new set replaces the old one whole.
void LocalRemoteConfigService::SetDefaults(RemoteConfigValues defaults, TaskCallback done) {
    {
        Json fields;
        fields["call"] = "set_defaults";
        fields["defaults"] = ValuesJson(defaults);
        std::lock_guard lock(mutex_);  // the file's order is the order of receipt
        log_.AppendCall(nextSeq_++, thread_.Now(), fields);
    }
    thread_.Post([this, defaults = std::move(defaults), done = std::move(done)]() mutable {
        {
            std::lock_guard lock(mutex_);
            defaults_ = std::move(defaults);
        }
        if (done) done(TaskResult{true, false});
    });
}

// Answers from the cache or starts a fetch that ends after config_.fetchSeconds. The lock covers
// the log entry, the cache check and the status change, so another call cannot come between them.
void LocalRemoteConfigService::Fetch(double cacheExpirationSeconds, TaskCallback done) {
    Json fields;
    fields["call"] = "fetch";
    fields["cache_expiration_seconds"] = cacheExpirationSeconds;
    std::lock_guard lock(mutex_);
    log_.AppendCall(nextSeq_++, thread_.Now(), fields);
    const double now = thread_.Now();
    // With the last success at 100 and a lifetime of 60, a fetch at 130 is served from the cache
    // and one at 160 is not. A lifetime of 0 always fetches anew. Before the first success there
    // is nothing to reuse.
    if (lastSuccessAt_ && now - *lastSuccessAt_ < cacheExpirationSeconds) {
        // Values fetched within the cache's lifetime are served again without a round trip.
        info_.lastFetchStatus = LastFetchStatus::Success;
        thread_.Post([done = std::move(done)] {
            if (done) done(TaskResult{true, false});
        });
        return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    thread_.PostAfter(config_.fetchSeconds,
                      [this, done = std::move(done)]() mutable { CompleteFetch(std::move(done)); });
}

// Runs on thread_ when the delay is over. The outcome is taken from config_ at this moment, so a
// SetConfig made during the delay decides how the fetch ends.
void LocalRemoteConfigService::CompleteFetch(TaskCallback done) {
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        switch (config_.fetch) {
            case FetchOutcome::Never:
                // The callback is kept instead of called and the status is left alone, until
                // SetConfig chooses another outcome.
                parkedFetches_.push_back(std::move(done));
                return;
            case FetchOutcome::Success:
                fetched_ = config_.values;
                // Reads do not change yet; this flag tells Activate that there is something to
                // take over.
                fetchedNotActive_ = true;
                lastSuccessAt_ = thread_.Now();
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.fetchTime = time_.LocalNow();
                break;
            case FetchOutcome::Failure:
                // Values and success time from an earlier fetch are kept, so they can still be
                // activated and can still satisfy the cache check.
                info_.lastFetchStatus = LastFetchStatus::Failure;
                failed = true;
                break;
        }
    }
    if (done) done(TaskResult{true, failed});
}

IRemoteConfigService::FetchInfo LocalRemoteConfigService::GetFetchInfo() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// `done` gets true when a successful fetch had not been activated yet, even if its values equal
// the active ones. A second Activate with no fetch in between gets false.
void LocalRemoteConfigService::Activate(std::function<void(bool activated)> done) {
    {
        Json fields;
        fields["call"] = "activate";
        std::lock_guard lock(mutex_);
        log_.AppendCall(nextSeq_++, thread_.Now(), fields);
    }
    thread_.Post([this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            if (fetchedNotActive_) {
                // Replaces the active set whole, so a key missing from the new values falls back
                // to its default.
                active_ = fetched_;
                fetchedNotActive_ = false;
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

// The caller must hold mutex_ and finish with the pointer before releasing it, since it points
// into maps that tasks on thread_ replace. Null means the key is in neither map.
const RemoteConfigValue* LocalRemoteConfigService::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool LocalRemoteConfigService::GetBool(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const RemoteConfigValue* value = Find(key);
    return value ? ServiceConversion::ToBool(*value) : false;
}

int64_t LocalRemoteConfigService::GetLong(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const RemoteConfigValue* value = Find(key);
    return value ? ServiceConversion::ToLong(*value) : 0;
}

double LocalRemoteConfigService::GetDouble(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const RemoteConfigValue* value = Find(key);
    return value ? ServiceConversion::ToDouble(*value) : 0.0;
}

std::string LocalRemoteConfigService::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const RemoteConfigValue* value = Find(key);
    return value ? ServiceConversion::ToString(*value) : std::string();
}

std::vector<std::string> LocalRemoteConfigService::GetKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_)
        keys.push_back(key);
    for (const auto& [key, value] : defaults_) {
        // A key present in both maps is listed once: active b and c with defaults a and b give a,
        // b, c.
        if (!active_.contains(key)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Only the fields present in `change` are replaced, and `values` is replaced as a whole rather
// than merged. Reads are unaffected until a later fetch is activated.
void LocalRemoteConfigService::SetConfig(const ConfigChange& change) {
    std::lock_guard lock(mutex_);
    if (change.values) config_.values = *change.values;
    if (change.fetch) config_.fetch = *change.fetch;
    if (change.fetchSeconds) config_.fetchSeconds = *change.fetchSeconds;
    // Tests the resulting outcome, so changing just the values while the outcome is Never leaves
    // the parked fetches waiting.
    if (config_.fetch == FetchOutcome::Never) return;
    // Fetches that were left hanging end now, the way the service now answers.
    for (TaskCallback& done : parkedFetches_) {
        // Posted without the fetch delay. CompleteFetch reads config_ again, so a fetch is parked
        // once more if the outcome has returned to Never by then.
        thread_.Post([this, done = std::move(done)]() mutable { CompleteFetch(std::move(done)); });
    }
    parkedFetches_.clear();
}

LocalRemoteConfigService::Config LocalRemoteConfigService::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

const char* LocalRemoteConfigService::FetchOutcomeName(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success:
            return "success";
        case FetchOutcome::Failure:
            return "failure";
        case FetchOutcome::Never:
            return "never";
    }
    return "success";
}

// Compares with the names from FetchOutcomeName, so both directions share one spelling. The match
// is case-sensitive, and an outcome added to the enum must also be added to this list.
std::optional<LocalRemoteConfigService::FetchOutcome> LocalRemoteConfigService::ParseFetchOutcome(
    const std::string& name) {
    for (FetchOutcome outcome :
         {FetchOutcome::Success, FetchOutcome::Failure, FetchOutcome::Never}) {
        if (name == FetchOutcomeName(outcome)) return outcome;
    }
    return std::nullopt;
}

// Checks every field before touching `out`, so a false return leaves `out` as it was and puts the
// reason in `error`. Absent fields stay unset, which the callers take as "keep the current value".
bool LocalRemoteConfigService::ParseConfigChange(const nlohmann::json& object, ConfigChange& out,
                                                 std::string& error) {
    if (!object.is_object()) {
        error = "the remote configuration must be a JSON object";
        return false;
    }
    ConfigChange change;
    if (auto it = object.find("values"); it != object.end()) {
        if (!it->is_object()) {
            error = "\"values\" must be an object of key: value";
            return false;
        }
        RemoteConfigValues values;
        for (const auto& [key, value] : it->items()) {
            if (value.is_boolean()) {
                values[key] = value.get<bool>();
            } else if (value.is_number_integer() &&
                       (value.is_number_unsigned()
                            ? value.get<uint64_t>() <=
                                  static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                            : true)) {
                values[key] = value.get<int64_t>();
            } else if (value.is_number()) {
                values[key] = value.get<double>();
            } else if (value.is_string()) {
                values[key] = value.get<std::string>();
            } else {
                error = "\"values." + key + "\" must be a boolean, a number or a string";
                return false;
            }
        }
        change.values = std::move(values);
    }
    if (auto it = object.find("fetch"); it != object.end()) {
        std::optional<FetchOutcome> outcome;
        // The type is checked first because get<std::string> throws on a non-string; any other
        // type leaves `outcome` empty and is refused below.
        if (it->is_string()) outcome = ParseFetchOutcome(it->get<std::string>());
        if (!outcome) {
            error = "\"fetch\" must be \"success\", \"failure\" or \"never\"";
            return false;
        }
        change.fetch = outcome;
    }
    if (auto it = object.find("fetch_seconds"); it != object.end()) {
        // Both ends of the range are accepted, so 0 makes a fetch end without delay. The number
        // test comes first because get<double> throws on other types such as strings.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 86400) {
            error = "\"fetch_seconds\" must be a number of seconds from 0 to 86400";
            return false;
        }
        change.fetchSeconds = it->get<double>();
    }
    out = std::move(change);
    return true;
}

// Each failure returns the default Config, so construction goes on without remote values. An
// absent file is an ordinary case and is not logged.
LocalRemoteConfigService::Config LocalRemoteConfigService::ReadConfigFile(const std::string& path) {
    Config config;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return config;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened. An empty file passes this check and is
    // refused as invalid JSON below.
    if (!in) {
        engine::Log::Error(path + ": cannot be read; serving no remote values");
        return config;
    }
    // The last argument turns off exceptions, so bad text comes back as a discarded value.
    nlohmann::json object = nlohmann::json::parse(text.str(), nullptr, false);
    if (object.is_discarded()) {
        engine::Log::Error(path + ": not valid JSON; serving no remote values");
        return config;
    }
    ConfigChange change;
    std::string error;
    // One bad field rejects the whole file: good values beside an unknown fetch outcome are not
    // served either.
    if (!ParseConfigChange(object, change, error)) {
        engine::Log::Error(path + ": " + error + "; serving no remote values");
        return config;
    }
    if (change.values) config.values = std::move(*change.values);
    if (change.fetch) config.fetch = *change.fetch;
    if (change.fetchSeconds) config.fetchSeconds = *change.fetchSeconds;
    return config;
}

void LocalRemoteConfigService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
}

void LocalRemoteConfigService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
}

}  // namespace platform
