#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/LocalServiceThread.h"
#include "platform/messaging/IMessagingService.h"

namespace platform {

class LocalServices;

// The local stand-in for the messaging service: the device is registered
// `registrationSeconds` after the first token listener is added, with the token kLocalToken;
// SendMessage delivers a message from a sender to every message listener. Answers come on the
// service's own thread.
class LocalMessagingService : public IMessagingService {
public:
    static constexpr const char* kLocalToken = "local-registration-token";
    static constexpr double kRegistrationSeconds = 0.5;

    LocalMessagingService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalMessagingService() override;

    ListenerId AddTokenReceivedListener(TokenHandler handler) override;
    ListenerId AddMessageReceivedListener(MessageHandler handler) override;
    void RemoveListener(ListenerId id) override;

    // A message from `from` arrives (any thread).
    void SendMessage(const std::string& from);

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    void DeliverToken();

    std::mutex mutex_;
    // Held while handlers run, so RemoveListener can wait for them.
    std::mutex deliveryMutex_;
    std::map<ListenerId, TokenHandler> tokenHandlers_;
    std::map<ListenerId, MessageHandler> messageHandlers_;
    ListenerId nextId_ = 1;
    bool registered_ = false;
    bool registering_ = false;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
