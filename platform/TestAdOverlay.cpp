/*
 * Draws test adverts, banner views and a consent form by polling three local services every frame,
 * keeping little state of its own. Build creates the card and the consent form once, hidden, while
 * banner and MREC views are made the first time a service reports them and are then kept in views_
 * for reuse. LateUpdate runs the three Follow methods, which copy service state onto these
 * objects; presses go the other way, from button listeners into the services, and their effect on
 * screen comes from reading the services again. cardSource_ links the two directions for the card:
 * FollowCard records whose advert is open, and the click and close handlers use it to choose the
 * service to call. Build must finish before the first LateUpdate, since the Follow methods use the
 * built objects without null checks.
 */
#include "platform/TestAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/mediation/LocalMediationService.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UiImage;
using engine::Vec2;

namespace platform {
namespace {

// The art's outline colour, for text on the light panels.
constexpr Color kInk = Color::Hex(0x2b2340);
// Quieter text on the light panels.
constexpr Color kMuted = Color::Hex(0x6b6480);
// What a full-screen advert covers the game with.
constexpr Color kAdvertBackdrop = Color::Hex(0x1d1836);
// The dim behind the consent form.
constexpr Color kDim = Color::Hex(0x14102acc, true);
// A test creative of a banner or MREC, and its frame.
constexpr Color kCreative = Color::Hex(0xfffaf0);
constexpr Color kCreativeFrame = Color::Hex(0x3f95f0);
// "Reward earned".
constexpr Color kEarned = Color::Hex(0x2f9e3a);

RectTransform* Pinned(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size,
                      Vec2 position = {}) {
    return engine::UiFactory::Pinned(name, parent, anchor, size, position);
}

UiImage* Picture(GameObject& go, const std::string& sprite, bool takesPresses) {
    return engine::UiFactory::Picture(go, sprite, takesPresses);
}

// raycastTarget is set explicitly both ways, so whether the fill takes presses depends on the
// argument and not on what Fill leaves behind.
UiImage* Plain(GameObject& go, Color color, bool takesPresses) {
    UiImage* image = engine::UiFactory::Fill(go, color);
    image->raycastTarget = takesPresses;
    return image;
}

Text* Label(const std::string& name, Transform& parent, const std::string& text, float size,
            Color color, engine::FontStyle style = engine::FontStyle::Bold) {
    Text* label = engine::UiFactory::FittedLabel(name, parent, text, size, color);
    label->fontStyle = style;
    return label;
}

// White lettering with the ink outline, for text on coloured art.
Text* BoldLabel(const std::string& name, Transform& parent, const std::string& text, float size,
                Vec2 insetMin = {}, Vec2 insetMax = {}) {
    Text* label = Label(name, parent, text, size, Color::White());
    label->rectTransform().SetStretch(insetMin, insetMax);
    auto* outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kInk;
    outline->effectDistance = {2.0f, -2.0f};
    return label;
}

// The label's side insets are 6% of the pill's width, so 640 px gives 38.4 px on both sides. The
// sprite name also picks the lettering: "btn_gray" swaps the colours to ink text with a white
// outline.
Button* Pill(const std::string& name, Transform& parent, const std::string& sprite,
             const std::string& text, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = Pinned(name, parent, anchor, size, position);
    Picture(rect->gameObject(), sprite, true);
    auto* button = rect->gameObject().AddComponent<Button>();
    const float side = size.x * 0.06f;
    Text* label = BoldLabel("label", rect->transform(), text, 58, {side, 22}, {side, 18});
    if (sprite == "btn_gray") {
        // White on the light grey pill cannot be read: ink, as the game's grey buttons have.
        label->color = kInk;
        if (auto* outline = label->gameObject().GetComponent<engine::Outline>()) {
            outline->effectColor = Color::White();
        }
    }
    return button;
}

// The framed light box of the game's panels, with its title ribbon.
RectTransform* Box(const std::string& name, Transform& parent, Vec2 size,
                   const std::string& title) {
    RectTransform* box = Pinned(name, parent, {0.5f, 0.5f}, size);
    // Sliced drawing keeps the frame's corners unstretched at whatever size the box is given. The
    // picture takes presses, which the card relies on for its click listener on the box itself.
    Picture(box->gameObject(), "panel_bg", true)->type = engine::ImageType::Sliced;
    RectTransform* ribbon = Pinned("titleRibbon", box->transform(), {0.5f, 1}, {640, 160}, {0, 10});
    Picture(ribbon->gameObject(), "ribbon_title", false);
    BoldLabel("title", ribbon->transform(), title, 64, {100, 40}, {100, 22});
    return box;
}

// `fromTop` is an offset from the box's top edge with y pointing up, so lines further down have
// more negative values: -230 for the format, -580 for the countdown. The width is fixed at 760 px
// and has to fit the box.
Text* Line(const std::string& name, Transform& box, const std::string& text, float size,
           Color color, float fromTop, float height,
           engine::FontStyle style = engine::FontStyle::Bold) {
    Text* label = Label(name, box, text, size, color, style);
    label->rectTransform().SetPinned({0.5f, 1}, {760, height}, {0, fromTop});
    return label;
}

// A format not listed here still gets a usable heading, the plain "Advert".
const char* FormatTitle(const std::string& format) {
    if (format == "rewarded") return "Rewarded advert";
    if (format == "interstitial") return "Interstitial advert";
    if (format == "app_open" || format == "max_app_open") return "App-open advert";
    return "Advert";
}

// Whole seconds left, as a countdown shows them: 4.2 s left reads 5.
int SecondsLeft(double closesAt, double now) {
    // Time past closesAt is clamped to 0, so the count never goes negative. Taking off 1e-9 before
    // rounding up absorbs floating-point noise: 3.0000000001 s left reads 3, not 4, and exactly 0
    // still reads 0.
    return static_cast<int>(std::ceil(std::max(0.0, closesAt - now) - 1e-9));
}

// Compares the fields FollowViews applies to a view. Format and unit are left out because they
// form the key under which the two states were matched. A field newly applied there must be added
// here too, or a change in it alone would be skipped.
bool Same(const MediationViewState& a, const MediationViewState& b) {
    return a.anchor == b.anchor && a.width == b.width && a.loaded == b.loaded &&
           a.visible == b.visible && a.backgroundColor.r == b.backgroundColor.r &&
           a.backgroundColor.g == b.backgroundColor.g &&
           a.backgroundColor.b == b.backgroundColor.b && a.backgroundColor.a == b.backgroundColor.a;
}

}  // namespace

TestAdOverlay* TestAdOverlay::Create(LocalMediationService* mediation,
                                     LocalAdNetworkService* adNetwork,
                                     LocalConsentService* consent) {
    engine::Canvas* canvas = engine::Canvas::Create("TestAdOverlay", kSortingOrder);
    GameObject::DontDestroyOnLoad(&canvas->gameObject());
    auto* overlay = canvas->gameObject().AddComponent<TestAdOverlay>();
    overlay->mediation_ = mediation;
    overlay->adNetwork_ = adNetwork;
    overlay->consent_ = consent;
    // The service pointers are stored first, but Build does not call the services; its listeners
    // check the pointers when a button is pressed.
    overlay->Build();
    return overlay;
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. A value
// outside the enum falls through to the bottom centre.
Vec2 TestAdOverlay::ViewAnchorPoint(MediationViewAnchor anchor) {
    switch (anchor) {
        case MediationViewAnchor::TopCenter:
            return {0.5f, 1.0f};
        case MediationViewAnchor::BottomCenter:
            return {0.5f, 0.0f};
        case MediationViewAnchor::Centered:
            return {0.5f, 0.5f};
        case MediationViewAnchor::TopLeft:
            return {0.0f, 1.0f};
        case MediationViewAnchor::TopRight:
            return {1.0f, 1.0f};
        case MediationViewAnchor::BottomLeft:
            return {0.0f, 0.0f};
        case MediationViewAnchor::BottomRight:
            return {1.0f, 0.0f};
        case MediationViewAnchor::CenterLeft:
            return {0.0f, 0.5f};
        case MediationViewAnchor::CenterRight:
            return {1.0f, 0.5f};
    }
    return {0.5f, 0.0f};
}

// An MREC ignores `width` and is 300 x 250 units, so 900 x 750 px. A banner with width 0 or less
// takes 320 units, giving 960 x 150 px; asked for 360 units it becomes 1080 x 150 px, the full
// reference width. The height does not change with the width.
Vec2 TestAdOverlay::ViewSize(MediationAdFormat format, float width) {
    if (format == MediationAdFormat::Mrec) {
        return {kMrecWidth * kViewDensity, kMrecHeight * kViewDensity};
    }
    const float units = width > 0.0f ? width : kBannerWidth;
    return {units * kViewDensity, kBannerHeight * kViewDensity};
}

void TestAdOverlay::Build() {
    Transform& canvas = transform();
    // Later siblings lie on top: the views, then the consent form, then a full-screen advert,
    // which covers everything as it would on a phone.
    RectTransform* views = RectTransform::Create("testAdViews", &canvas);
    views->SetStretch();
    viewsRoot_ = &views->gameObject();
    BuildConsentForm(canvas);
    BuildCard(canvas);
}

void TestAdOverlay::BuildCard(Transform& canvas) {
    RectTransform* cover = RectTransform::Create("testAdCard", &canvas);
    cover->SetStretch();
    card_ = &cover->gameObject();
    // The backdrop takes every press that misses the card's button: the game gets none.
    Plain(*card_, kAdvertBackdrop, true);
    // The group fades and blocks presses for the card and all its children at once; ShowCard
    // drives both settings.
    cardGroup_ = card_->AddComponent<engine::CanvasGroup>();

    RectTransform* box = Box("testAdBox", cover->transform(), {900, 1000}, "Test advert");
    // A tap on the advert itself is a click on it, as on a phone.
    box->gameObject().AddComponent<Button>()->onClick.AddListener([this] {
        // FollowCard sets cardSource_ to None while a closed card fades, so a late tap is not
        // counted as a click. Taps on an ad network advert do nothing here.
        if (cardSource_ == CardSource::Mediation && mediation_) mediation_->ClickShownAdvert();
    });
    Transform& b = box->transform();
    cardFormat_ = Line("testAdFormat", b, "", 72, kInk, -230, 110);
    cardPlacement_ = Line("testAdPlacement", b, "", 50, kInk, -350, 80);
    cardUnit_ = Line("testAdUnit", b, "", 38, kMuted, -430, 70, engine::FontStyle::Normal);
    cardCountdown_ = Line("testAdCountdown", b, "", 64, kInk, -580, 110);

    RectTransform* bar = Pinned("testAdProgressBar", b, {0.5f, 0}, {640, 64}, {0, 200});
    Picture(bar->gameObject(), "progress_bar_bg", false);
    RectTransform* fill = RectTransform::Create("testAdProgress", &bar->transform());
    fill->SetStretch();
    cardProgress_ = Picture(fill->gameObject(), "progress_bar_fill", false);
    // A filled image is drawn in part, from the left edge up to fillAmount, which ShowCard sets
    // from the time watched.
    cardProgress_->type = engine::ImageType::Filled;
    cardProgress_->fillMethod = engine::FillMethod::Horizontal;
    cardProgress_->fillOrigin = UiImage::kOriginLeft;
    // The SetPinned at the end of the chain decides where the note lies: 100 px above the box's
    // bottom edge, below the progress bar at 200.
    Line("testAdNote", b, "A test advert of the local ad services", 34, kMuted, -880, 60,
         engine::FontStyle::Normal)
        ->rectTransform()
        .SetPinned({0.5f, 0}, {760, 60}, {0, 100});

    // Where a real advert keeps its close button: the top-right corner of the screen.
    RectTransform* close =
        Pinned("testAdCloseButton", cover->transform(), {1, 1}, {150, 150}, {-110, -110});
    Picture(close->gameObject(), "btn_round", true);
    cardClose_ = close->gameObject().AddComponent<Button>();
    RectTransform* icon = RectTransform::Create("icon", &close->transform());
    icon->SetStretch({32, 32}, {32, 32});
    Picture(icon->gameObject(), "icon_close", false)->preserveAspect = true;
    cardClose_->onClick.AddListener([this] { CloseEarly(); });

    // Starts hidden; FollowCard activates it when a service has an advert to show.
    card_->SetActive(false);
}

void TestAdOverlay::BuildConsentForm(Transform& canvas) {
    RectTransform* modal = RectTransform::Create("consentForm", &canvas);
    modal->SetStretch();
    consentForm_ = &modal->gameObject();
    // A modal form: the dim takes every press that misses it.
    Plain(*consentForm_, kDim, true);
    RectTransform* box = Box("consentBox", modal->transform(), {920, 1040}, "Your privacy");
    Transform& b = box->transform();
    Text* message = Line("consentMessage", b,
                         "This game and its advertising partners would like to use data from "
                         "this device to choose the adverts you see and to measure them.",
                         50, kInk, -370, 340, engine::FontStyle::Normal);
    message->resizeTextMinSize = 36;
    message->lineSpacing = 1.1f;
    Line("consentNote", b, "A test form of the local consent service", 34, kMuted, -590, 60,
         engine::FontStyle::Normal);

    Button* accept =
        Pill("consentAcceptButton", b, "btn_green", "Consent", {0.5f, 0}, {640, 150}, {0, 325});
    // Both answers go to the service and leave the form up. FollowConsentForm hides it once
    // FormShowing turns false.
    accept->onClick.AddListener([this] {
        if (consent_) consent_->AnswerForm(true);
    });
    Button* decline = Pill("consentDeclineButton", b, "btn_gray", "Do not consent", {0.5f, 0},
                           {640, 150}, {0, 155});
    decline->onClick.AddListener([this] {
        if (consent_) consent_->AnswerForm(false);
    });
    consentForm_->SetActive(false);
}

// Creates a view's objects without placing or registering them: FollowViews stores the result in
// views_ and then applies anchor, size, colour and visibility. `shown` is left empty, which makes
// that first application certain to happen.
TestAdOverlay::View TestAdOverlay::MakeView(const MediationViewState& state) {
    const bool banner = state.format == MediationAdFormat::Banner;
    std::string name = banner ? "testAdBanner" : "testAdMrec";
    // A second unit of the same format gets its unit in its name.
    for (const auto& [key, view] : views_) {
        // The new view is not in views_ yet, because FollowViews inserts it after this returns. A
        // match on format is therefore a different unit. The first view of a format keeps the
        // short name.
        if (key.first == state.format) {
            name += " " + state.unit;
            break;
        }
    }
    View view;
    RectTransform* root = RectTransform::Create(name, &viewsRoot_->transform());
    view.root = &root->gameObject();
    // A view takes the presses on it, as a real one would.
    view.background = Plain(*view.root, Color::Clear(), true);

    // Width 0 gives the creative its format's standard size even when the view is asked to be
    // wider. A banner 360 units wide is a 1080 px strip with the 960 px creative in its middle,
    // leaving 60 px of background colour on either side.
    const Vec2 size = ViewSize(state.format, 0.0f);
    RectTransform* creative = Pinned("creative", root->transform(), {0.5f, 0.5f}, size);
    view.creative = &creative->gameObject();
    // The creative: a framed plate with its label and the "Ad" badge adverts carry.
    Plain(*view.creative, kCreativeFrame, true);
    RectTransform* plate = RectTransform::Create("plate", &creative->transform());
    // The 6 px inset lets the frame colour beneath show as a border.
    plate->SetStretch({6, 6}, {6, 6});
    Plain(plate->gameObject(), kCreative, false);
    RectTransform* badge = RectTransform::Create("badge", &plate->transform());
    // With the pivot in its own top-left corner, the badge hangs inward from the plate's corner
    // instead of being centred on it.
    badge->SetPivot({0, 1});
    badge->SetPinned({0, 1}, {84, 52});
    Plain(badge->gameObject(), kCreativeFrame, false);
    Label("label", badge->transform(), "Ad", 36, Color::White());
    if (banner) {
        Label("label", plate->transform(), "Test banner", 64, kInk);
    } else {
        Text* title = Label("label", plate->transform(), "Test MREC", 96, kInk);
        title->rectTransform().SetPinned({0.5f, 0.5f}, {800, 160}, {0, 60});
        Text* dims =
            Label("size", plate->transform(), "300 x 250", 52, kMuted, engine::FontStyle::Normal);
        dims->rectTransform().SetPinned({0.5f, 0.5f}, {800, 90}, {0, -80});
    }
    return view;
}

void TestAdOverlay::LateUpdate() {
    FollowViews();
    FollowConsentForm();
    FollowCard();
}

void TestAdOverlay::FollowViews() {
    if (!mediation_ && !adNetwork_) return;
    std::vector<MediationViewState> now;
    if (mediation_) now = mediation_->Views();
    // The ad network's own banners (the service kit's collapsible banner) look the same.
    if (adNetwork_) {
        // Both services share views_, keyed by format and unit. Should both report the same pair,
        // they drive one view, and the ad network's state wins because it is applied last.
        for (MediationViewState& banner : adNetwork_->BannerViews())
            now.push_back(std::move(banner));
    }
    // A view no longer reported is hidden but kept, so its objects can be reused if the same unit
    // returns. Forgetting `shown` matters: otherwise a unit coming back with an identical state
    // would pass the Same test below and stay hidden.
    for (auto& [key, view] : views_) {
        const bool exists = std::any_of(now.begin(), now.end(), [&](const MediationViewState& s) {
            return s.format == key.first && s.unit == key.second;
        });
        if (!exists && view.root->activeSelf()) view.root->SetActive(false);
        if (!exists) view.shown.reset();
    }
    for (const MediationViewState& state : now) {
        auto key = std::make_pair(state.format, state.unit);
        auto it = views_.find(key);
        if (it == views_.end()) it = views_.emplace(key, MakeView(state)).first;
        View& view = it->second;
        // An unchanged view is left untouched, so layout and colour are written only when the
        // service's state differs from the last one applied.
        if (view.shown && Same(*view.shown, state)) continue;
        const Vec2 anchor = ViewAnchorPoint(state.anchor);
        RectTransform& rect = RectTransform::Of(*view.root);
        // Pivot and anchor are the same point, which keeps the view inside the screen edge it is
        // pinned to: at the bottom centre, its own bottom edge lies on the canvas's.
        rect.SetPivot(anchor);
        rect.SetPinned(anchor, ViewSize(state.format, state.width));
        view.background->color = state.backgroundColor;
        // Visibility and loading are separate: a visible view with nothing loaded shows its
        // background colour alone.
        view.creative->SetActive(state.loaded);
        view.root->SetActive(state.visible);
        view.shown = state;
    }
}

void TestAdOverlay::FollowConsentForm() {
    // Without a consent service the form counts as not showing and stays hidden.
    const bool showing = consent_ && consent_->FormShowing();
    if (consentForm_->activeSelf() != showing) consentForm_->SetActive(showing);
}

// Picks one advert when both services may have one, and writes `source` on every path. No advert
// ranks -1, a closed one ranks by its closing time, and an open one gets 1e300, above any real
// time. So an open advert beats a closed one, and of two closed at 12.0 and 15.5 the second is
// chosen.
std::optional<ShownTestAdvert> TestAdOverlay::CardAdvert(CardSource& source) const {
    std::optional<ShownTestAdvert> fromMediation =
        mediation_ ? mediation_->ShownAdvert() : std::nullopt;
    std::optional<ShownTestAdvert> fromNetwork =
        adNetwork_ ? adNetwork_->ShownAdvert() : std::nullopt;
    // The one on screen; else the one that went last (it may still show its reward news).
    auto rank = [](const std::optional<ShownTestAdvert>& a) {
        if (!a) return -1.0;
        return a->closed ? a->closedAt : 1e300;
    };
    if (rank(fromMediation) < 0 && rank(fromNetwork) < 0) {
        source = CardSource::None;
        return std::nullopt;
    }
    // Equal ranks, such as two open adverts, go to mediation.
    if (rank(fromMediation) >= rank(fromNetwork)) {
        source = CardSource::Mediation;
        return fromMediation;
    }
    source = CardSource::AdNetwork;
    return fromNetwork;
}

void TestAdOverlay::FollowCard() {
    // This time is compared directly with the advert's shownAt, closesAt and closedAt, so the
    // services must take those from the same clock.
    const double now = engine::Engine::Get().clock().realtimeSinceStartup();
    CardSource source = CardSource::None;
    std::optional<ShownTestAdvert> advert = CardAdvert(source);
    const bool onScreen = advert && !advert->closed;
    // Decides whether a closed advert still deserves the card. At 0.3 s after closing, any card is
    // still up; at 0.7 s it stays only if the reward was granted; from 1.0 s on it is hidden in
    // both cases.
    const double sinceClosed = advert && advert->closed ? now - advert->closedAt : 0.0;
    const bool dismissing = advert && advert->closed && sinceClosed < kDismissSeconds;
    const bool newsShowing =
        advert && advert->closed && advert->rewardGranted && sinceClosed < kRewardNoticeSeconds;
    if (!onScreen && !dismissing && !newsShowing) {
        cardSource_ = CardSource::None;
        if (card_->activeSelf()) card_->SetActive(false);
        return;
    }
    // The card may still be visible while this is None: a fading advert can no longer be clicked
    // or closed.
    cardSource_ = onScreen ? source : CardSource::None;
    ShowCard(*advert, now);
}

void TestAdOverlay::ShowCard(const ShownTestAdvert& advert, double now) {
    if (!card_->activeSelf()) card_->SetActive(true);
    cardFormat_->text = FormatTitle(advert.format);
    cardPlacement_->text =
        advert.placement.empty() ? "No placement" : "Placement: " + advert.placement;
    cardUnit_->text = "Ad unit: " + (advert.unit.empty() ? std::string("none") : advert.unit);

    // The lower bound avoids a division by zero when an advert closes at the moment it is shown.
    // With shownAt 10, closesAt 15 and now 12, the bar is 0.4 full.
    const double watch = std::max(1e-6, advert.closesAt - advert.shownAt);
    // After closing, the bar freezes at the point reached, so an advert closed early does not
    // appear to fill up during the fade.
    const double end = advert.closed ? advert.closedAt : now;
    cardProgress_->fillAmount =
        static_cast<float>(std::clamp((end - advert.shownAt) / watch, 0.0, 1.0));
    if (advert.closed) {
        // A closed advert fades out and, for a moment, still takes every press: one meant for
        // it must not reach what lies beneath. A rewarded advert that earned its reward stays
        // a little longer with the news and lets presses through again meanwhile.
        const double since = now - advert.closedAt;
        const double fade = advert.rewardGranted ? kRewardNoticeSeconds : kDismissSeconds;
        // Without a reward the countdown text is left as last written while the card fades.
        if (advert.rewardGranted) {
            cardCountdown_->text = "Reward earned";
            cardCountdown_->color = kEarned;
        }
        // Half a second after closing, a rewarded card is at alpha 0.5 and stops blocking presses,
        // while one without a reward has reached 0 just as FollowCard hides it.
        cardGroup_->alpha = static_cast<float>(1.0 - std::clamp(since / fade, 0.0, 1.0));
        cardGroup_->blocksRaycasts = since < kDismissSeconds;
        // The close button goes at once, though the card's other parts keep blocking presses. An
        // open advert brings it back below.
        if (cardClose_->gameObject().activeSelf()) cardClose_->gameObject().SetActive(false);
        return;
    }
    const int left = SecondsLeft(advert.closesAt, now);
    cardCountdown_->text = (advert.rewarded ? "Reward in " : "Closes in ") + std::to_string(left) +
                           (left == 1 ? " second" : " seconds");
    // The same card serves one advert after another, so colour, alpha and press blocking are set
    // again here to undo what the previous fade left.
    cardCountdown_->color = kInk;
    cardGroup_->alpha = 1.0f;
    cardGroup_->blocksRaycasts = true;
    if (!cardClose_->gameObject().activeSelf()) cardClose_->gameObject().SetActive(true);
}

void TestAdOverlay::CloseEarly() {
    // A rewarded advert closed now has not been watched to the end: no reward.
    if (cardSource_ == CardSource::Mediation && mediation_) mediation_->CloseShownAdvert();
    if (cardSource_ == CardSource::AdNetwork && adNetwork_) adNetwork_->CloseShownAdvert();
    // Cleared first so that a repeated press cannot close twice; FollowCard then reads the
    // services again and sets it anew if an advert is still open. Calling it here updates the card
    // at once instead of at the next LateUpdate.
    cardSource_ = CardSource::None;
    FollowCard();
}

}  // namespace platform
