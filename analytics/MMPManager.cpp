/*
 * Brings up the installed measurement service in a fixed sequence and forwards events to it. The
 * service is looked up again on each call, so the singleton holds no pointer to it that could go
 * stale.
 */
#include "analytics/MMPManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/measurement/IMeasurementService.h"
#include "startup/ZarvoGameAppSettingsLoader.h"

using platform::IMeasurementService;

namespace {

IMeasurementService* Measurement() {
    return platform::InstalledService<IMeasurementService>::Get();
}

}  // namespace

std::atomic<MMPManager*> MMPManager::s_instance{nullptr};
std::unique_ptr<MMPManager> MMPManager::s_owner;
std::mutex MMPManager::s_lockObj;

MMPManager& MMPManager::Instance() {
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // object, without locking.
    MMPManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(s_lockObj);
    // Another thread may have made the instance while this one waited for the lock; the mutex
    // already gives the ordering, so relaxed is enough.
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance) {
        s_owner.reset(new MMPManager());
        instance = s_owner.get();
        s_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void MMPManager::ResetInstanceForTests() {
    std::lock_guard lock(s_lockObj);
    // Unpublished before it is destroyed; references handed out earlier dangle afterwards.
    s_instance.store(nullptr, std::memory_order_release);
    s_owner.reset();
}

std::string MMPManager::AppsFlyerDevKey() const {
    auto settings = ZarvoFoundation::ZarvoGameAppSettingsLoader::AppSettings();
    return settings ? settings->AppsFlyerDevKey : std::string();
}

std::string MMPManager::AppsFlyerAppId() const {
    return engine::Application::identifier();
}

void MMPManager::Initialize() {
    IMeasurementService* measurement = Measurement();
    // Nothing is started or retried later, so the service must be installed before this call.
    if (!measurement) {
        engine::Log::Error("No measurement partner is installed; it is not started");
        return;
    }
    measurement->Start(AppsFlyerDevKey(), AppsFlyerAppId());
    IMeasurementService::PurchaseConnectorOptions purchases;
    purchases.autoLogSubscriptions = true;
    purchases.autoLogInAppPurchases = true;
    purchases.purchaseRevenueValidation = true;
    measurement->StartPurchaseConnector(purchases);
    measurement->StartTracking();
    measurement->StartAdRevenue({});
}

void MMPManager::LogEvent(const std::string& eventName) {
    // Without a service the event is dropped silently.
    if (IMeasurementService* measurement = Measurement()) measurement->SendEvent(eventName, {});
}
