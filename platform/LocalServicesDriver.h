#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// The headless driver's commands and queries about the local analytics, remote-configuration
// and measurement stand-ins. Each takes the request (the whole command object) and fills
// `answer` with the fields beside "ok", or returns false with `error` set and changes nothing.

namespace platform {

class LocalAnalyticsStack;

// {"cmd":"query","what":"events"}: "events" [{"seq","t","name","params":[{"name","type",
// "value"}]}], "userProperties" [{"seq","t","name","value"}], "measurement" [{"seq","t",
// "call":"event","name","values"} | {"seq","t","call":"ad_revenue","network","mediation",
// "revenue","currency","additional"}], each in the order received. "seq" orders all that the
// analytics service received, events and user properties together.
bool QueryEvents(LocalAnalyticsStack& stack, const nlohmann::json& request, nlohmann::json& answer,
                 std::string& error);

// {"cmd":"remote_config","values":{"key":value},"fetch":"success"|"failure"|"never",
// "fetch_seconds":S}: every field optional; applies to fetches not completed yet. Values must be
// booleans, numbers or strings.
bool ApplyRemoteConfigCommand(LocalAnalyticsStack& stack, const nlohmann::json& request,
                              nlohmann::json& answer, std::string& error);

// {"cmd":"analytics","dependency_status":"Available"|"UnavailableOther"|...,
// "check_seconds":S}: how the analytics service's dependency check answers from now on.
bool ApplyAnalyticsCommand(LocalAnalyticsStack& stack, const nlohmann::json& request,
                           nlohmann::json& answer, std::string& error);

}  // namespace platform
