#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "platform/ShownTestAdvert.h"
#include "platform/mediation/MediationViewState.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace platform {

class LocalAdNetworkService;
class LocalConsentService;
class LocalMediationService;

// What the local advert and consent stand-ins put on the screen, drawn over the whole game on a
// canvas of its own (the same in the window and in headless screenshots):
// - the full-screen test advert on screen (interstitial, rewarded, app-open): a card with its
//   format and placement, the seconds until it closes by itself and a close button that closes
//   it early; while it is up it takes every press, so the game under it gets none, and a tap
//   on the card clicks the advert (mediation adverts). When it closes, the card fades out and
//   still takes presses for a moment (kDismissSeconds); a rewarded advert that earned its
//   reward says so, and the card fades out with that news;
// - the banner and MREC views, at their anchors and sizes, in their background colour;
// - the consent form while the consent stand-in shows one, answered by its two buttons.
//
// Each frame it reads what the services show now (thread-safe reads) and follows it. The
// services must outlive the overlay (the app destroys the scenes before the services).
class TestAdOverlay : public engine::Component {
public:
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;
    // Canvas px per layout unit of the mediation service: the 1080 px wide reference canvas is
    // a 360-unit wide phone screen.
    static constexpr float kViewDensity = 3.0f;
    // A banner's size when no width was asked for, and its height, in layout units.
    static constexpr float kBannerWidth = 320.0f;
    static constexpr float kBannerHeight = 50.0f;
    // An MREC's size, layout units.
    static constexpr float kMrecWidth = 300.0f;
    static constexpr float kMrecHeight = 250.0f;
    // How long the card of an advert that closed stays, fading out and taking every press,
    // real seconds. The close button lies over the game's settings button: without it the
    // second press of a double click on the close button, or a press aimed at the close
    // button as the advert closes by itself, would land on the button beneath.
    static constexpr double kDismissSeconds = 0.5;
    // How long the card of a rewarded advert that earned its reward stays after it closed,
    // fading out, real seconds. After kDismissSeconds it lets presses through.
    static constexpr double kRewardNoticeSeconds = 1.0;

    // Makes the overlay: a root object kept across scenes, with its canvas. Any service may be
    // null (nothing of it is drawn).
    static TestAdOverlay* Create(LocalMediationService* mediation, LocalAdNetworkService* adNetwork,
                                 LocalConsentService* consent);

    // Where a view of this format, asked `width` layout units wide (0: the format's own), lies
    // on the reference canvas: anchor (and pivot) and size in canvas px.
    static engine::Vec2 ViewAnchorPoint(MediationViewAnchor anchor);
    static engine::Vec2 ViewSize(MediationAdFormat format, float width);

    const char* typeName() const override { return "TestAdOverlay"; }

protected:
    void LateUpdate() override;

private:
    struct View {
        engine::GameObject* root = nullptr;
        engine::UiImage* background = nullptr;
        engine::GameObject* creative = nullptr;
        std::optional<MediationViewState> shown;
    };
    enum class CardSource { None, Mediation, AdNetwork };

    void Build();
    void BuildCard(engine::Transform& canvas);
    void BuildConsentForm(engine::Transform& canvas);
    View MakeView(const MediationViewState& state);

    void FollowViews();
    void FollowCard();
    void FollowConsentForm();
    // The advert the card shows now and whose service it is, if any.
    std::optional<ShownTestAdvert> CardAdvert(CardSource& source) const;
    void ShowCard(const ShownTestAdvert& advert, double now);
    void CloseEarly();

    LocalMediationService* mediation_ = nullptr;
    LocalAdNetworkService* adNetwork_ = nullptr;
    LocalConsentService* consent_ = nullptr;

    engine::GameObject* viewsRoot_ = nullptr;
    std::map<std::pair<MediationAdFormat, std::string>, View> views_;

    engine::GameObject* card_ = nullptr;
    engine::CanvasGroup* cardGroup_ = nullptr;
    engine::Text* cardFormat_ = nullptr;
    engine::Text* cardPlacement_ = nullptr;
    engine::Text* cardUnit_ = nullptr;
    engine::Text* cardCountdown_ = nullptr;
    engine::UiImage* cardProgress_ = nullptr;
    engine::Button* cardClose_ = nullptr;
    CardSource cardSource_ = CardSource::None;

    engine::GameObject* consentForm_ = nullptr;
};

}  // namespace platform
