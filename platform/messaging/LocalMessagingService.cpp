/*
 * Keeps token and message handlers by id and calls them from tasks on the service thread. Each
 * task copies what it needs under mutex_ and releases it before calling, so a handler may add or
 * remove listeners. Where both locks are taken, deliveryMutex_ comes first; the reverse order
 * could deadlock.
 */
#include "platform/messaging/LocalMessagingService.h"

#include <vector>

#include "platform/LocalServices.h"

namespace platform {

LocalMessagingService::LocalMessagingService(const engine::TimeSource& time,
                                             LocalServiceThread::Mode mode)
    : thread_("messaging", time, mode) {}

LocalMessagingService::~LocalMessagingService() = default;

IMessagingService::ListenerId LocalMessagingService::AddTokenReceivedListener(
    TokenHandler handler) {
    std::lock_guard lock(mutex_);
    const ListenerId id = nextId_++;
    tokenHandlers_[id] = std::move(handler);
    if (registered_) {
        // A late listener hears the token the device already has.
        thread_.Post([this, id] {
            std::lock_guard delivery(deliveryMutex_);
            TokenHandler handler;
            {
                // Looked up again by id, because the listener may have been removed since the task
                // was posted.
                std::lock_guard lock(mutex_);
                auto it = tokenHandlers_.find(id);
                if (it == tokenHandlers_.end()) return;
                handler = it->second;
            }
            if (handler) handler(kLocalToken);
        });
    } else if (!registering_) {
        // Only the first token listener starts the wait: added at 10.0 s, it gets the token at
        // 10.5 s, together with one added at 10.2 s.
        registering_ = true;
        thread_.PostAfter(kRegistrationSeconds, [this] { DeliverToken(); });
    }
    return id;
}

IMessagingService::ListenerId LocalMessagingService::AddMessageReceivedListener(
    MessageHandler handler) {
    std::lock_guard lock(mutex_);
    const ListenerId id = nextId_++;
    messageHandlers_[id] = std::move(handler);
    return id;
}

void LocalMessagingService::RemoveListener(ListenerId id) {
    // Not while one of the handlers runs: its owner may go right after this returns. A handler
    // removing itself runs on the service thread and must not wait for itself.
    std::unique_lock delivery(deliveryMutex_, std::defer_lock);
    if (!thread_.OnWorkerThread()) delivery.lock();
    std::lock_guard lock(mutex_);
    // Both kinds draw ids from one counter, so an id is in at most one map and the other erase
    // does nothing.
    tokenHandlers_.erase(id);
    messageHandlers_.erase(id);
}

void LocalMessagingService::SendMessage(const std::string& from) {
    thread_.Post([this, from] {
        std::lock_guard delivery(deliveryMutex_);
        std::vector<MessageHandler> handlers;
        {
            // Copied when the task runs, so a listener added between SendMessage and then hears
            // the message too.
            std::lock_guard lock(mutex_);
            for (const auto& [id, handler] : messageHandlers_)
                handlers.push_back(handler);
        }
        for (const MessageHandler& handler : handlers) {
            if (handler) handler(from);
        }
    });
}

void LocalMessagingService::DeliverToken() {
    std::lock_guard delivery(deliveryMutex_);
    std::vector<TokenHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock as the copy: a listener added meanwhile is either in the copy or
        // sees registered_ and posts its own delivery, never both.
        registered_ = true;
        for (const auto& [id, handler] : tokenHandlers_)
            handlers.push_back(handler);
    }
    for (const TokenHandler& handler : handlers) {
        if (handler) handler(kLocalToken);
    }
}

void LocalMessagingService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
}

void LocalMessagingService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
}

}  // namespace platform
