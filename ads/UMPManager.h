#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// The consent gate of the second kit's loading screen: asks the consent service on every start
// whether the privacy form is needed, shows it when it is, and lets its caller freeze and
// unfreeze the game around the form. Stores nothing. The service answers on the main thread.
class UMPManager : public engine::Component {
public:
    // The component last created; null when none lives.
    static UMPManager* Instance;

    ~UMPManager() override;

    // Keeps the three actions (any may be empty) and runs the gate.
    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                 std::function<void()> resumeFunc);
    void PauseGame();
    void ResumeGame();

    // Test mode: ask as if the listed devices were in the European Economic Area.
    bool _isDebug = false;
    // Hashed ids of the test devices passed in test mode.
    std::vector<std::string> _testDeviceIds;

    const char* typeName() const override { return "UMPManager"; }
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnConsentInfoUpdated();
    void OnConsentFormDone(bool failed);
    void Continue();

    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;
};
