#pragma once

// How a request for a rewarded advert of the kit ended: Watched when the reward was granted,
// None when no advert could be shown or it failed to display.
enum class RewardVideoState { None = 0, Open = 1, Watched = 2 };
