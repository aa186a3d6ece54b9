#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Kestrin {

class Kestrin3rdLib;

// Starts the kit's child libraries (the objects listed in the root's ChildLibs that carry an
// IChildLib): one after another, each once the previous one reported ready, or all at once,
// then waits frame by frame until every one has reported ready.
class MasterLib : public engine::Component {
public:
    ~MasterLib() override;

    static MasterLib* Instant() { return instant_.get(); }

    void InitChildLib(std::function<void()> onAllInitDone);

    // The root found among the parents.
    engine::Ref<Kestrin3rdLib> Pellor3RdLib;
    // One after another (true) or all at once.
    bool _isInitByOrder = false;
    // The objects whose library reported ready; never cleared.
    std::vector<engine::Ref<engine::GameObject>> _doneLib;

    const char* typeName() const override { return "MasterLib"; }

protected:
    void Awake() override;

private:
    void InitInOrder(std::function<void()> onAllInitDone);
    void InitAllAtOnce(std::function<void()> onAllInitDone);

    static inline engine::Ref<MasterLib> instant_;
};

}  // namespace Kestrin
