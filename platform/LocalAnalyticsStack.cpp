/*
 * Ties three services to one lifetime. The constructor attaches each to the shared LocalServices
 * before installing it, and the destructor undoes this in reverse, while the members still exist.
 * The LocalServices object must outlive the stack.
 */
#include "platform/LocalAnalyticsStack.h"

#include "platform/InstalledService.h"
#include "platform/LocalServices.h"

namespace platform {

LocalAnalyticsStack::LocalAnalyticsStack(const std::string& dataDir, const engine::TimeSource& time,
                                         LocalServiceThread::Mode mode, LocalServices& services)
    : services_(services),
      analytics_(dataDir, time, mode),
      remoteConfig_(dataDir, time, mode),
      measurement_(dataDir, time, mode) {
    analytics_.AttachTo(services_);
    remoteConfig_.AttachTo(services_);
    measurement_.AttachTo(services_);
    // Install returns the pointer it replaces, which the destructor puts back. Stacks that overlap
    // must therefore end in the reverse order of their making, or a dead service would be
    // installed again.
    previousAnalytics_ = InstalledService<IAnalyticsService>::Install(&analytics_);
    previousRemoteConfig_ = InstalledService<IRemoteConfigService>::Install(&remoteConfig_);
    previousMeasurement_ = InstalledService<IMeasurementService>::Install(&measurement_);
}

LocalAnalyticsStack::~LocalAnalyticsStack() {
    // Nobody finds the services any more before they stop; each stops its thread as it goes.
    InstalledService<IMeasurementService>::Install(previousMeasurement_);
    InstalledService<IRemoteConfigService>::Install(previousRemoteConfig_);
    InstalledService<IAnalyticsService>::Install(previousAnalytics_);
    measurement_.DetachFrom(services_);
    remoteConfig_.DetachFrom(services_);
    analytics_.DetachFrom(services_);
}

}  // namespace platform
