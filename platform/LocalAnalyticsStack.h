#pragma once

#include <string>

#include "platform/LocalServiceThread.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/measurement/LocalMeasurementService.h"
#include "platform/remoteconfig/LocalRemoteConfigService.h"

namespace platform {

class LocalServices;

// The local analytics, remote-configuration and measurement stand-ins of one run, made
// together: attached to `services` and installed as the InstalledService of their interfaces
// for the stack's lifetime (the interfaces' previous installations come back afterwards).
//
//   platform::LocalServices services(time);            engine.AddSystem(&services);
//   platform::LocalAnalyticsStack stack(dataDir, time, LocalServiceThread::Mode::Stepped,
//                                       services);
class LocalAnalyticsStack {
public:
    LocalAnalyticsStack(const std::string& dataDir, const engine::TimeSource& time,
                        LocalServiceThread::Mode mode, LocalServices& services);
    ~LocalAnalyticsStack();
    LocalAnalyticsStack(const LocalAnalyticsStack&) = delete;
    LocalAnalyticsStack& operator=(const LocalAnalyticsStack&) = delete;

    LocalAnalyticsService& analytics() { return analytics_; }
    LocalRemoteConfigService& remoteConfig() { return remoteConfig_; }
    LocalMeasurementService& measurement() { return measurement_; }

private:
    LocalServices& services_;
    LocalAnalyticsService analytics_;
    LocalRemoteConfigService remoteConfig_;
    LocalMeasurementService measurement_;
    IAnalyticsService* previousAnalytics_;
    IRemoteConfigService* previousRemoteConfig_;
    IMeasurementService* previousMeasurement_;
};

}  // namespace platform
