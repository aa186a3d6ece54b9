#pragma once

#include "engine/core/Component.h"

// The shop: its catalogue, ownership and purchases.
class ShopController : public engine::Component {
public:
    // First-run defaults of the shop's saved values: the first item of each kind owned and in
    // use. Existing values are never overwritten.
    void CheckSavedDataShop();

    const char* typeName() const override { return "ShopController"; }
};
