#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "platform/store/AppUpdateInfo.h"

// Whether a newer version of the game exists, and the store's immediate update on request. The
// newest version is the remote value "zarvo_latest_version"; once remote configuration has been
// fetched (or has failed to be), a lower own version asks the store, which confirms the update.
// The check runs once, when the component starts.
class InAppUpdateController : public engine::Component {
public:
    // Raised when an update was asked for but none is available.
    engine::Event<> _onAppNotUpdated;
    // The version the check compares; the build's own version when left empty.
    std::string ownVersion;

    bool Loading() const { return _loading; }
    bool isUpdateAvailable() const { return _isUpdateAvailable; }
    // Starts the update when one is available, else raises _onAppNotUpdated; waits for the
    // check first.
    void StartUpdate();

    const char* typeName() const override { return "InAppUpdateController"; }

protected:
    void Start() override;

private:
    engine::Routine CheckForUpdate();
    engine::Routine RunUpdate();

    std::optional<platform::AppUpdateInfo> _appUpdateInfoResult;
    bool _loading = false;
    bool _isUpdateAvailable = false;
    bool storeAnswered_ = false;
    bool updateReturned_ = false;
};
