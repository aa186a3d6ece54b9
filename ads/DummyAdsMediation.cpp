#include "ads/DummyAdsMediation.h"

// Everything the dummy does is in its header.
