#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Singleton.h"

namespace Kestrin {

// The kit's small publish-subscribe hub: callbacks by text key, each called with one value of
// any type. A callback is a shared function so the subscriber can name it again to leave.
class Observer : public Singleton<Observer> {
public:
    using Callback = std::shared_ptr<const std::function<void(const std::any&)>>;

    static Callback MakeCallback(std::function<void(const std::any&)> function) {
        return std::make_shared<const std::function<void(const std::any&)>>(std::move(function));
    }

    Observer& Subcribe(const std::string& key, Callback callback);
    // Removes the first subscription of that very callback under `key`.
    Observer& UnSubcribe(const std::string& key, const Callback& callback);
    // Calls each callback of `key` in order; one that throws is logged and the rest still run.
    Observer& Notify(const std::string& key, const std::any& value);

    std::map<std::string, std::vector<Callback>> Listeners;

    const char* typeName() const override { return "Observer"; }
};

}  // namespace Kestrin
