#pragma once

#include <functional>
#include <string>

namespace platform {

// The messaging (push) part of the analytics service: the device's registration token and the
// messages sent to it. Handlers may be added from any thread and run on the service's thread.
class IMessagingService {
public:
    virtual ~IMessagingService() = default;

    using TokenHandler = std::function<void(const std::string& token)>;
    // `from` is the sender of the message.
    using MessageHandler = std::function<void(const std::string& from)>;
    using ListenerId = int;

    // The token comes once the service has registered the device, and again whenever it
    // changes.
    virtual ListenerId AddTokenReceivedListener(TokenHandler handler) = 0;
    virtual ListenerId AddMessageReceivedListener(MessageHandler handler) = 0;
    // Returns once no call of that handler is running any more, so its owner may die then.
    virtual void RemoveListener(ListenerId id) = 0;
};

}  // namespace platform
