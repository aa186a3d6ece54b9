#include "app/GameApp.h"
#include "engine/app/AssetDirectory.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/DataDirectory.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataPrefab.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SynthesisedSounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemTimeSource.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SdlPlatformEvents.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SqliteKeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiEventSystem.h"
#include "game/GameSceneBuilder.h"
#include "game/RegisterGameComponents.h"
#include "kit/KitSceneBuilder.h"
#include "platform/InstalledService.h"
#include "platform/LocalAdServicesDriver.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "platform/StoreDialogOverlay.h"
#include "platform/TestAdOverlay.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/mediation/LocalMediationService.h"
#include "platform/messaging/LocalMessagingService.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "platform/store/LocalStoreService.h"
#include "tools/PhysicsDemo.h"
#include "tools/TestPanelController.h"

namespace {

// How often a still window looks for input and change when no present paces its loop.
constexpr int kIdleFrameRate = 60;

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The services answer no more before the scenes go: a late answer (an advert that failed
    // to load, a form closed) would reach components being destroyed, or make objects anew
    // from a service's thread.
    StopServiceThreads();
    if (engine_) engine_->BeginShutdown();
    // Scenes first (their components use every system), then the systems in reverse.
    if (engine_) engine_->scenes().DestroyAll();
    audio_.reset();
    renderer_.reset();
    nullBackend_.reset();
    tweens_.reset();
    physics_.reset();
    StopAdServices();
    StopNotifications();
    StopDeviceServices();
    analytics_.reset();
    services_.reset();
    assets_.reset();
    if (ui_) engine_->RemoveSystem(ui_.get());
    ui_.reset();
    engine::Input::Install(nullptr);
    input_.reset();
    windowEvents_.reset();
    engine_.reset();
    window_.reset();
    engine::Application::Install(nullptr);
    application_.reset();
    engine::PlayerPrefs::Install(nullptr);
    engine::Log::SetFile("");
}

bool GameApp::Boot(std::string& error) {
    auto dir = engine::DataDirectory::Resolve(options_.dataDir);
    if (!dir.ok()) {
        error = dir.error;
        return false;
    }
    dataDir_ = dir.path;
    engine::Log::SetFile(dataDir_ + "/plumora.log");

    store_ = engine::SqliteKeyValueStore::Open(dataDir_ + "/prefs.db");
    engine::PlayerPrefs::Install(store_.get());

    if (options_.headless) {
        engine::LocalDateTime start = engine::SystemTimeSource::HostLocalNow();
        if (options_.clock) engine::LocalDateTime::Parse(*options_.clock, start);
        auto virtualTime = std::make_unique<engine::VirtualTimeSource>(
            start, engine::SystemTimeSource::LocalUtcOffsetMinutes());
        virtualTime_ = virtualTime.get();
        time_ = std::move(virtualTime);
    } else {
        time_ = std::make_unique<engine::SystemTimeSource>();
    }

    application_ = std::make_unique<engine::ApplicationState>();
    application_->SetHeadless(options_.headless);
    engine::Application::Install(application_.get());

    engine_ = std::make_unique<engine::Engine>(*time_, options_.seed);
    const engine::TimeSource* time = time_.get();
    application_->SetRealtimeFunction([time] { return time->RealSeconds(); });

    // The window's event pump comes first so that its input counts in the same frame.
    if (!options_.headless) {
        engine::SdlWindowDef def;
        def.width = options_.windowWidth;
        def.height = options_.windowHeight;
        def.drawing = options_.drawing;
        window_ = std::make_unique<engine::SdlRenderBackend>(def);
        if (!window_->ok()) {
            error = "the window cannot be opened (is a display available?)";
            return false;
        }
        windowEvents_ = std::make_unique<engine::SdlPlatformEvents>(*window_);
        engine_->AddSystem(windowEvents_.get());
    }
    input_ = std::make_unique<engine::InputState>();
    engine::Input::Install(input_.get());
    engine_->AddSystem(input_.get());
    // The UI reads the frame's input, so it polls right after the input state applies it.
    ui_ = std::make_unique<engine::UiEventSystem>();
    engine_->AddSystem(ui_.get());

    engine::DataPrefab::SetLayerResolver(
        [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
    assets_ = std::make_unique<engine::AssetStore>(engine::AssetDirectory(),
                                                   engine::AssetDirectory() + "/catalogue.json");
    assets_->Initialize();

    services_ = std::make_unique<platform::LocalServices>(*time_);
    engine_->AddSystem(services_.get());
    analytics_ = std::make_unique<platform::LocalAnalyticsStack>(
        dataDir_, *time_,
        options_.headless ? platform::LocalServiceThread::Mode::Stepped
                          : platform::LocalServiceThread::Mode::Free,
        *services_);
    StartAdServices();
    if (options_.adsConfig && !ConfigureAdServices(*options_.adsConfig, error)) return false;
    StartDeviceServices();
    StartNotifications();

    physics_ = std::make_unique<engine::PhysicsWorld2D>();
    tweens_ = std::make_unique<engine::TweenManager>();

    if (options_.headless) {
        nullBackend_ = std::make_unique<engine::NullRenderBackend>();
        renderer_ = std::make_unique<engine::Renderer2D>(*nullBackend_);
    } else {
        // Later launches read the art's rasters back instead of rasterising the SVGs again.
        engine::SpriteLibrary::Shared().UseRasterCache(
            std::make_unique<engine::RasterCache>(dataDir_ + "/cache/art"));
        renderer_ = std::make_unique<engine::Renderer2D>(*window_);
    }
    engine_->AddSystem(renderer_.get());

    std::unique_ptr<engine::AudioBackend> audioBackend;
    if (options_.headless) {
        audioBackend = std::make_unique<engine::NullAudioBackend>();
    } else {
        // Nothing sounds before the first frame, which comes sooner without waiting for the
        // device.
        auto device = std::make_unique<engine::SdlAudioBackend>(false);
        windowAudio_ = device.get();
        audioBackend = std::move(device);
    }
    audio_ = std::make_unique<engine::AudioManager>(std::move(audioBackend),
                                                    [time] { return time->RealSeconds(); });
    // The window renders the samples once its first frame is on show (RunWindow): their worker
    // threads would only slow that frame down. Until then sounds are known and timed.
    engine::SynthesisedSounds::Install(*audio_, false);

    TestPanelController::SetEnabledByCommandLine(options_.testPanel);
    RegisterGameComponents();
    GameSceneBuilder::RegisterScenes(engine_->scenes());
    PhysicsDemo::RegisterScene(engine_->scenes());
    KitSceneBuilder::RegisterScene(engine_->scenes());
    if (options_.scene == "kit") {
        engine_->scenes().LoadSceneNow(KitSceneBuilder::kSceneIndex);
    } else if (options_.demo.empty()) {
        engine_->scenes().LoadSceneNow(GameSceneBuilder::kFirstSceneIndex);
    } else if (options_.demo == "physics") {
        engine_->scenes().LoadSceneNow(PhysicsDemo::kSceneIndex);
    } else {
        error = "unknown demo \"" + options_.demo + "\" (there is: physics)";
        return false;
    }
    return true;
}

void GameApp::StartAdServices() {
    const auto mode = options_.headless ? platform::LocalServiceThread::Mode::Stepped
                                        : platform::LocalServiceThread::Mode::Free;
    // Before the scene loads: the ads controller, the app-open manager and the consent gate
    // find their services when they start.
    mediation_ = std::make_unique<platform::LocalMediationService>(*time_, mode);
    mediation_->AttachTo(*services_);
    platform::InstalledService<platform::IMediationService>::Install(mediation_.get());
    adNetwork_ = std::make_unique<platform::LocalAdNetworkService>(*time_, mode);
    adNetwork_->AttachTo(*services_);
    platform::InstalledService<platform::IAdNetworkService>::Install(adNetwork_.get());
    consent_ = std::make_unique<platform::LocalConsentService>(*time_, mode);
    {
        platform::LocalConsentService::Outcome outcome = consent_->outcome();
        outcome.eea = options_.inEea;
        // In the window the player answers the form; headless runs answer it by themselves so
        // that the driver's runs stay the same without a tap.
        if (!options_.headless) outcome.formAnswersItself = false;
        consent_->SetOutcome(outcome);
    }
    consent_->AttachTo(*services_);
    platform::InstalledService<platform::IConsentService>::Install(consent_.get());
    // What they show, over every scene.
    platform::TestAdOverlay::Create(mediation_.get(), adNetwork_.get(), consent_.get());

    storeService_ = std::make_unique<platform::LocalStoreService>(*time_, mode, dataDir_,
                                                                  engine::Application::version());
    if (!options_.headless) {
        // The player answers the review dialog in the window.
        platform::LocalStoreService::Outcome outcome = storeService_->outcome();
        outcome.dialogAnswersItself = false;
        storeService_->SetOutcome(outcome);
    }
    storeService_->AttachTo(*services_);
    platform::InstalledService<platform::IStoreService>::Install(storeService_.get());
    platform::StoreDialogOverlay::Create(storeService_.get());
}

bool GameApp::ConfigureAdServices(const std::string& config, std::string& error) {
    const auto parsed = nlohmann::json::parse(config, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "--ads: not a JSON object: " + config;
        return false;
    }
    nlohmann::json answer;
    std::string why;
    if (!platform::ApplyAdServicesCommand(*mediation_, *adNetwork_, {{"config", parsed}}, answer,
                                          why)) {
        error = "--ads: " + why;
        return false;
    }
    return true;
}

void GameApp::StartDeviceServices() {
    const auto mode = options_.headless ? platform::LocalServiceThread::Mode::Stepped
                                        : platform::LocalServiceThread::Mode::Free;
    messaging_ = std::make_unique<platform::LocalMessagingService>(*time_, mode);
    messaging_->AttachTo(*services_);
    platform::InstalledService<platform::IMessagingService>::Install(messaging_.get());
    permissions_ = std::make_unique<platform::LocalPermissionService>(*time_, mode);
    // A device remembers what it was allowed from one launch to the next.
    permissions_->PersistIn(dataDir_ + "/permissions.json");
    if (options_.notificationAnswer) permissions_->SetAnswer(*options_.notificationAnswer);
    permissions_->AttachTo(*services_);
    platform::InstalledService<platform::IPermissionService>::Install(permissions_.get());
}

void GameApp::StartNotifications() {
    notifications_ =
        std::make_unique<platform::LocalNotificationService>(*time_, dataDir_, !options_.headless);
    engine_->AddSystem(notifications_.get());
    platform::InstalledService<platform::INotificationService>::Install(notifications_.get());
}

void GameApp::StopNotifications() {
    if (!notifications_) return;
    platform::InstalledService<platform::INotificationService>::Install(nullptr);
    engine_->RemoveSystem(notifications_.get());
    notifications_.reset();
}

void GameApp::StopDeviceServices() {
    if (permissions_) {
        platform::InstalledService<platform::IPermissionService>::Install(nullptr);
        permissions_->DetachFrom(*services_);
        permissions_.reset();
    }
    if (messaging_) {
        platform::InstalledService<platform::IMessagingService>::Install(nullptr);
        messaging_->DetachFrom(*services_);
        messaging_.reset();
    }
}

void GameApp::StopServiceThreads() {
    if (mediation_) mediation_->thread().Stop();
    if (adNetwork_) adNetwork_->thread().Stop();
    if (consent_) consent_->thread().Stop();
    if (messaging_) messaging_->thread().Stop();
    if (permissions_) permissions_->thread().Stop();
}

void GameApp::StopAdServices() {
    // The overlays went with the scenes; the services go in reverse order.
    if (storeService_) {
        platform::InstalledService<platform::IStoreService>::Install(nullptr);
        storeService_->DetachFrom(*services_);
        storeService_.reset();
    }
    if (consent_) {
        platform::InstalledService<platform::IConsentService>::Install(nullptr);
        consent_->DetachFrom(*services_);
        consent_.reset();
    }
    if (adNetwork_) {
        platform::InstalledService<platform::IAdNetworkService>::Install(nullptr);
        adNetwork_->DetachFrom(*services_);
        adNetwork_.reset();
    }
    if (mediation_) {
        platform::InstalledService<platform::IMediationService>::Install(nullptr);
        mediation_->DetachFrom(*services_);
        mediation_.reset();
    }
}

void GameApp::Frame(float seconds) {
    if (virtualTime_) virtualTime_->Advance(seconds);
    engine_->Frame(seconds);
}

int GameApp::RunWindow() {
    double last = time_->RealSeconds();
    while (!application_->quitRequested()) {
        double now = time_->RealSeconds();
        auto delta = static_cast<float>(now - last);
        last = now;
        engine_->Frame(delta);
        if (windowAudio_ && renderer_->lastFrame().presented) {
            windowAudio_->OpenNow();
            windowAudio_ = nullptr;
            engine::SynthesisedSounds::Install(*audio_, true);
        }
        int fps = application_->targetFrameRate();
        // With vsync the present paces the loop; otherwise sleep off the rest of the frame.
        // A frame that showed nothing new was not presented, so nothing paced it: it waits out
        // a display refresh, which is what keeps a still window cheap while input is still
        // read every refresh. A window drawn in software has no refresh to wait for at all.
        const bool paced =
            renderer_ && renderer_->lastFrame().presented && window_->presentWaitsForRefresh();
        if (fps <= 0 && !paced) fps = kIdleFrameRate;
        if (fps > 0) {
            double frameEnd = now + 1.0 / fps;
            double rest = frameEnd - time_->RealSeconds();
            if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    return 0;
}
