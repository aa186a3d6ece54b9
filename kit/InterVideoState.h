#pragma once

// How a request for an interstitial of the kit ended: None when no advert was shown or once the
// shown one was dismissed or failed to display.
enum class InterVideoState { None = 0, Open = 1, Closed = 2 };
