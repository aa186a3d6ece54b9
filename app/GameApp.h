#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class ApplicationState;
class AssetStore;
class AudioManager;
class Engine;
class InputState;
class KeyValueStore;
class NullRenderBackend;
class PhysicsWorld2D;
class RenderBackend;
class SdlAudioBackend;
class Renderer2D;
class SdlPlatformEvents;
class SdlRenderBackend;
class TimeSource;
class TweenManager;
class UiEventSystem;
class VirtualTimeSource;
}  // namespace engine
namespace platform {
class LocalAdNetworkService;
class LocalAnalyticsStack;
class LocalConsentService;
class LocalMediationService;
class LocalMessagingService;
class LocalNotificationService;
class LocalPermissionService;
class LocalServices;
class LocalStoreService;
}  // namespace platform

// The running game with everything it stands on: data directory, log file, saved values,
// clock, engine and its systems, the local services and the scenes. The window loop and the
// headless driver each drive one.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Prepares everything and loads the first scene; false with a message when the app cannot
    // start (the data directory cannot be made, or a window cannot be opened).
    bool Boot(std::string& error);

    engine::Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }
    engine::KeyValueStore& store() { return *store_; }
    bool headless() const { return options_.headless; }
    // Headless runs only: the clock the driver advances.
    engine::VirtualTimeSource* virtualTime() { return virtualTime_; }
    engine::Renderer2D& renderer() { return *renderer_; }
    engine::ApplicationState& application() { return *application_; }
    platform::LocalAnalyticsStack& analytics() { return *analytics_; }
    platform::LocalMediationService& mediation() { return *mediation_; }
    platform::LocalAdNetworkService& adNetwork() { return *adNetwork_; }
    platform::LocalConsentService& consent() { return *consent_; }
    platform::LocalStoreService& storeService() { return *storeService_; }
    platform::LocalMessagingService& messaging() { return *messaging_; }
    platform::LocalPermissionService& permissions() { return *permissions_; }
    platform::LocalNotificationService& notifications() { return *notifications_; }
    engine::SdlRenderBackend* window() { return window_.get(); }

    // One frame of `seconds`; in headless runs the virtual clock moves first.
    void Frame(float seconds);
    // The window's loop until the player quits. Returns the exit code.
    int RunWindow();

private:
    void RegisterComponents();
    void RegisterScenes();
    // The local advert, app-open, consent and store stand-ins, attached and installed.
    void StartAdServices();
    // --ads: how they answer from the start; false with a message for a bad config.
    bool ConfigureAdServices(const std::string& config, std::string& error);
    // Ends the threads of the services that call back into the scenes.
    void StopServiceThreads();
    void StopAdServices();
    // The local messaging and permission stand-ins, attached and installed.
    void StartDeviceServices();
    void StopDeviceServices();
    // The local notification stand-in, as an engine system.
    void StartNotifications();
    void StopNotifications();

    AppOptions options_;
    std::string dataDir_;
    std::unique_ptr<engine::TimeSource> time_;
    engine::VirtualTimeSource* virtualTime_ = nullptr;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::ApplicationState> application_;
    std::unique_ptr<engine::Engine> engine_;
    // Systems, in the order the frame calls them.
    std::unique_ptr<engine::SdlRenderBackend> window_;
    std::unique_ptr<engine::SdlPlatformEvents> windowEvents_;
    std::unique_ptr<engine::InputState> input_;
    std::unique_ptr<engine::UiEventSystem> ui_;
    std::unique_ptr<engine::AssetStore> assets_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<platform::LocalAnalyticsStack> analytics_;
    std::unique_ptr<platform::LocalMediationService> mediation_;
    std::unique_ptr<platform::LocalAdNetworkService> adNetwork_;
    std::unique_ptr<platform::LocalConsentService> consent_;
    std::unique_ptr<platform::LocalStoreService> storeService_;
    std::unique_ptr<platform::LocalMessagingService> messaging_;
    std::unique_ptr<platform::LocalPermissionService> permissions_;
    std::unique_ptr<platform::LocalNotificationService> notifications_;
    std::unique_ptr<engine::PhysicsWorld2D> physics_;
    std::unique_ptr<engine::TweenManager> tweens_;
    std::unique_ptr<engine::NullRenderBackend> nullBackend_;
    std::unique_ptr<engine::Renderer2D> renderer_;
    std::unique_ptr<engine::AudioManager> audio_;
    // The window's sound device, opened once the first frame is on show (owned by audio_).
    engine::SdlAudioBackend* windowAudio_ = nullptr;
};
