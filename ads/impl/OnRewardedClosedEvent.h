#pragma once

#include "engine/core/Event.h"

// Raised when a rewarded advert closed: true when its reward was earned.
class OnRewardedClosedEvent : public engine::Event<bool> {};
