#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/store/ReviewInfo.h"

// The store's in-app review: asks for the review permission once when created, and launches the
// review flow with it on request; without a permission, or when the flow fails, the game's page
// in the store opens instead. The permission is good for one flow, so a second review in the
// same run opens the store page.
class InAppReviewController : public engine::Component {
public:
    // The web form of the store page link: a desktop has no store application to take the
    // "market://details?id=" form the phones use.
    static constexpr const char* kStorePagePrefix =
        "https://play.google.com/store/apps/details?id=";

    void StartReview();
    // Opens the application's page in the store, through the application services.
    void OpenGooglePlay();
    static std::string StorePageLink();

    // A permission request is running.
    bool requesting() const { return _requesting; }
    bool hasReviewInfo() const { return _playReviewInfo.has_value(); }

    const char* typeName() const override { return "InAppReviewController"; }

protected:
    void Start() override;

private:
    engine::Routine ReviewRoutine();

    std::optional<platform::ReviewInfo> _playReviewInfo;
    bool _requesting = false;
    // The launched flow has answered; its error, if any.
    bool flowDone_ = false;
    bool flowFailed_ = false;
};
