/*
 * Brings up an engine whose mediation, ad network, messaging, permission and analytics services
 * run in stepped mode on the fixture's clock, so a test moves them by advancing frames.
 * Construction attaches the services to one shared LocalServices, publishes four of them through
 * InstalledService and clears state that outlives a single test. Destruction takes the scene down
 * first and then undoes the setup in reverse. The helpers read effects back from the log history,
 * the request records and the received events, so a test can act on the kit and then ask what came
 * out.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/AppMainThread.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/mediation/LocalMediationService.h"
#include "platform/messaging/LocalMessagingService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace kit_testing {

// A running engine with every local stand-in the service kit talks to, stepped against the
// virtual clock and installed, the kit's main-thread queue in the scene, in-memory saved
// values and a fresh log.
class KitFixture : public testing_support::EngineFixture {
protected:
    using Mode = platform::LocalServiceThread::Mode;

    // The initializers pass members to one another: stack_ receives the path of dir_ and
    // services_, so both must be declared before it.
    KitFixture()
        : services_(time_),
          stack_(dir_.path().string(), time_, Mode::Stepped, services_),
          mediation_(time_, Mode::Stepped),
          network_(time_, Mode::Stepped),
          messaging_(time_, Mode::Stepped),
          permissions_(time_, Mode::Stepped) {
        engine_.AddSystem(&services_);
        mediation_.AttachTo(services_);
        network_.AttachTo(services_);
        messaging_.AttachTo(services_);
        permissions_.AttachTo(services_);
        // Install returns the pointer that was published before. It is kept so the destructor can
        // put it back and no pointer to this fixture's services stays published.
        previousMediation_ =
            platform::InstalledService<platform::IMediationService>::Install(&mediation_);
        previousNetwork_ =
            platform::InstalledService<platform::IAdNetworkService>::Install(&network_);
        previousMessaging_ =
            platform::InstalledService<platform::IMessagingService>::Install(&messaging_);
        previousPermissions_ =
            platform::InstalledService<platform::IPermissionService>::Install(&permissions_);
        // The override makes the kit see a connection whatever the state of the machine running
        // the test. It holds until it is set back to nullopt.
        engine::Application::SetReachabilityOverride(true);
        Ultility::common::ResetForTests();
        Kestrin::AppMainThread::ClearJobs();
        // Clearing here keeps the lines logged by the setup above out of Logged and CountLogged.
        engine::Log::ClearHistory();
        engine::GameObject::Create("AppMainThread")->AddComponent<Kestrin::AppMainThread>();
    }
    ~KitFixture() override {
        // The scene goes first: its components let go of the services.
        engine_.scenes().DestroyAll();
        // Jobs may still be queued, even from the teardown of the scene. They are dropped so that
        // none runs later against destroyed components.
        Kestrin::AppMainThread::ClearJobs();
        mediation_.SetListener(nullptr);
        // The earlier pointers go back before the members are destroyed, so a lookup through
        // InstalledService cannot reach a service that is gone.
        platform::InstalledService<platform::IPermissionService>::Install(previousPermissions_);
        platform::InstalledService<platform::IMessagingService>::Install(previousMessaging_);
        platform::InstalledService<platform::IAdNetworkService>::Install(previousNetwork_);
        platform::InstalledService<platform::IMediationService>::Install(previousMediation_);
        permissions_.DetachFrom(services_);
        messaging_.DetachFrom(services_);
        network_.DetachFrom(services_);
        mediation_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
        // Passing nullopt removes the override, whereas false would force the offline state on
        // later tests.
        engine::Application::SetReachabilityOverride(std::nullopt);
        Ultility::common::ResetForTests();
    }

    // The whole text must match, at whatever level it was logged. The history is held in a local
    // so that begin and end belong to the same container.
    static bool Logged(const std::string& text) {
        const auto lines = engine::Log::History();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const engine::LogLine& line) { return line.text == text; });
    }
    // Each comparison adds 0 or 1, so repeated lines are counted separately.
    static int CountLogged(const std::string& text) {
        int count = 0;
        for (const auto& line : engine::Log::History())
            count += line.text == text;
        return count;
    }
    // Unlike Logged, this needs the level to be Error as well, so the same text logged as a
    // warning does not count.
    static bool LoggedError(const std::string& text) {
        const auto lines = engine::Log::History();
        return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
            return line.level == engine::LogLevel::Error && line.text == text;
        });
    }

    // Service-clock times of the requests `op` for `format` the mediation service was given.
    std::vector<double> MediationRequests(const std::string& op, const std::string& format) const {
        std::vector<double> times;
        for (const auto& r : mediation_.Records()) {
            // Requests and callbacks share one record list, so callbacks are skipped; otherwise an
            // answer with the same name would look like another request.
            if (!r.isCallback && r.what == op && r.format == format) times.push_back(r.t);
        }
        return times;
    }
    std::vector<double> NetworkRequests(const std::string& op, const std::string& format) const {
        std::vector<double> times;
        for (const auto& r : network_.Records()) {
            if (r.op == op && r.format == format) times.push_back(r.t);
        }
        return times;
    }
    // The gaps between consecutive times, rounded to tenths of a second.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        // Starting at index 1 makes an empty or single-entry list give no gaps. Times 1.0, 3.04
        // and 7.0 give 2.0 and 4.0: rounding hides the small offset caused by whole frames.
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(std::round((times[i] - times[i - 1]) * 10.0) / 10.0);
        return gaps;
    }

    // Events the analytics service received, by name.
    std::vector<platform::LocalAnalyticsService::ReceivedEvent> Events(const std::string& name) {
        // The matches are copied, in the order the service lists them, so a test can keep the
        // result while it steps further.
        std::vector<platform::LocalAnalyticsService::ReceivedEvent> out;
        for (auto& e : stack_.analytics().ReceivedEvents()) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the directory and services_
    // outlive the stack that was built with them.
    testing_support::TempDir dir_;
    platform::LocalServices services_;
    platform::LocalAnalyticsStack stack_;
    platform::LocalMediationService mediation_;
    platform::LocalAdNetworkService network_;
    platform::LocalMessagingService messaging_;
    platform::LocalPermissionService permissions_;

private:
    platform::IMediationService* previousMediation_ = nullptr;
    platform::IAdNetworkService* previousNetwork_ = nullptr;
    platform::IMessagingService* previousMessaging_ = nullptr;
    platform::IPermissionService* previousPermissions_ = nullptr;
};

}  // namespace kit_testing
