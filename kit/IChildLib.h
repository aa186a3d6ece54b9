#pragma once

#include <functional>

namespace Kestrin {

// A library the kit's starter (MasterLib) starts: it calls `onInitDone` once it is ready.
class IChildLib {
public:
    virtual ~IChildLib() = default;
    virtual void Init(std::function<void()> onInitDone) = 0;
};

}  // namespace Kestrin
