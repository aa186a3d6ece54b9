/*
 * Runs the consent gate as a chain of callbacks. InitUMP keeps the caller's actions and requests
 * the consent info; a good answer pauses the game and asks for the form, and the form's end
 * resumes the game and continues. A missing service or an error also ends in Continue, so neither
 * holds up start-up. The service callbacks hold an engine::Ref and do nothing once the component
 * is gone.
 */
#include "ads/UMPManager.h"

#include <utility>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/consent/IConsentService.h"

UMPManager* UMPManager::Instance = nullptr;

namespace {

platform::IConsentService* ConsentService() {
    return platform::InstalledService<platform::IConsentService>::Get();
}

}  // namespace

UMPManager::~UMPManager() {
    // A newer component may have taken Instance over in Awake, so it is cleared only while it
    // still points here.
    if (Instance == this) Instance = nullptr;
}

void UMPManager::ReadFields(const engine::FieldReader& fields) {
    _isDebug = fields.Bool("_isDebug", _isDebug);
    // Without the field the list keeps its current contents instead of being emptied.
    if (fields.Has("_testDeviceIds")) _testDeviceIds = fields.StringList("_testDeviceIds");
}

void UMPManager::Awake() {
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void UMPManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    // A second call replaces the stored actions, so an answer still outstanding from the first
    // call would run the new ones.
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);

    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        request.debugSettings =
            platform::ConsentDebugSettings{platform::ConsentDebugGeography::EEA, _testDeviceIds};
    }
    platform::IConsentService* consent = ConsentService();
    if (!consent) {
        engine::Log::Error("No consent service is installed; start-up goes on without consent");
        Continue();
        return;
    }
    engine::Ref<UMPManager> self(this);
    consent->RequestConsentInfoUpdate(request, [self](std::optional<platform::ConsentError> error) {
        UMPManager* manager = self.get();
        if (!manager) return;
        // The game is not paused yet, so an error goes straight to Continue with nothing to
        // resume.
        if (error) {
            manager->Continue();
        } else {
            manager->OnConsentInfoUpdated();
        }
    });
}

void UMPManager::OnConsentInfoUpdated() {
    PauseGame();
    platform::IConsentService* consent = ConsentService();
    if (!consent) {
        // The pause above has already happened, so even this exit must pass through
        // OnConsentFormDone, which resumes.
        OnConsentFormDone(true);
        return;
    }
    engine::Ref<UMPManager> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](std::optional<platform::ConsentError> error) {
        if (UMPManager* manager = self.get()) manager->OnConsentFormDone(error.has_value());
    });
}

void UMPManager::OnConsentFormDone(bool failed) {
    // Resuming comes first, so the caller's callback starts with the game unfrozen.
    ResumeGame();
    platform::IConsentService* consent = ConsentService();
    if (!failed && consent && !consent->CanRequestAds()) {
        // Answered, yet ads still may not be requested. Start-up must not hang on that: it goes
        // on, and the ad layer asks the service again before it requests anything.
        engine::Log::Warning(
            "Consent form answered but ads may not be requested; start-up goes on");
    }
    Continue();
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}

void UMPManager::Continue() {
    if (_callback) _callback();
}
