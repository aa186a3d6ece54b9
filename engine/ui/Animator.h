#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/ui/AnimatorState.h"

namespace engine {

// Plays data-defined states on its object, switched by boolean parameters. The parameters are
// those the states name; the first state (in order) whose parameter is true plays. Runs on
// game time (a paused game stops it) unless useUnscaledTime.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    bool useUnscaledTime = false;

    // Adds a state (and its parameter, false).
    void AddState(AnimatorState state);
    // Setting a parameter no state names logs one error per name and does nothing.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    // The state playing now, or null at rest.
    const AnimatorState* currentState() const;

    const char* typeName() const override { return "Animator"; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Starts or stops states after a parameter changed.
    void Switch();
    void Apply();
    void Rest();

    std::map<std::string, bool> bools_;
    std::set<std::string> unknownLogged_;
    int playing_ = -1;
    float time_ = 0.0f;
    float restRotation_ = 0.0f;
    Vec2 restScale_{1.0f, 1.0f};
};

}  // namespace engine
