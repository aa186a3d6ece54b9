/*
 * Registers commands that stand in for the player and the start-up steps of the kit's scene, and a
 * "kit" query that reports the state they lead to. The handlers check their fields first and act
 * last, so a refused request changes nothing. They run no frames themselves: a caller sends one,
 * lets time pass with the driver's own commands, then asks the query. Several handlers keep a
 * reference to the app inside the driver, so the app must outlive it. The scene's objects are
 * looked up anew on each call and may be absent.
 */
#include "app/KitDriverCommands.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "kit/AdManager.h"
#include "kit/Advertisements.h"
#include "kit/FireBaseManager.h"
#include "kit/Kestrin3rdLib.h"
#include "kit/LoadingManager.h"
#include "kit/common.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/mediation/LocalMediationService.h"
#include "platform/permissions/LocalPermissionService.h"

using nlohmann::json;

namespace {

// The highest finger id a command may name; 0 is the primary pointer.
constexpr int kMaxTouchId = 9;

// An empty reference counts as not active, so callers need no null test of their own.
bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void AddKitDriverCommands(HeadlessDriver& driver, GameApp& app) {
    // {"cmd":"touch","id":N,"phase":"began"|"moved"|"ended","x":X,"y":Y}: finger N this frame,
    // in reference canvas pixels (origin top left).
    driver.AddCommand("touch", [](const json& req, json&, std::string& error) {
        // The order of the tests matters: the request is const, and indexing a const json with a
        // missing key is undefined, so contains() has to come first and the type test has to come
        // before get.
        if (!req.contains("id") || !req["id"].is_number_integer() || req["id"].get<int>() < 0 ||
            req["id"].get<int>() > kMaxTouchId) {
            error = "\"id\" must be an integer from 0 to 9";
            return false;
        }
        // A missing phase becomes the empty string and is refused below. A phase that is not a
        // string makes value() throw, which HeadlessDriver::Handle turns into a failed answer.
        const std::string phase = req.value("phase", std::string());
        engine::PointerPhase p;
        if (phase == "began") {
            p = engine::PointerPhase::Began;
        } else if (phase == "moved") {
            p = engine::PointerPhase::Moved;
        } else if (phase == "ended") {
            p = engine::PointerPhase::Ended;
        } else {
            error = "\"phase\" must be \"began\", \"moved\" or \"ended\"";
            return false;
        }
        // Finite and on a scale of pixels: a float's infinity would reach the UI and the line.
        auto coordinate = [&req](const char* field) {
            // The test is done on the double, before the value is narrowed: 1e300 is finite as a
            // double but does not fit a float. The limit of 1e6 rules that out.
            return req.contains(field) && req[field].is_number() &&
                   std::isfinite(req[field].get<double>()) &&
                   std::abs(req[field].get<double>()) <= 1e6;
        };
        if (!coordinate("x") || !coordinate("y")) {
            error = "\"x\" and \"y\" must be numbers from -1000000 to 1000000";
            return false;
        }
        // Everything has been checked by now, so the conversions here cannot throw and the pointer
        // gets a complete event or none.
        engine::Input::InjectPointer(req["id"].get<int>(), p,
                                     {req["x"].get<float>(), req["y"].get<float>()});
        return true;
    });

    // {"cmd":"kit_condition","id":N}: start-up condition N of the kit's loading bar is done.
    driver.AddCommand("kit_condition", [](const json& req, json&, std::string& error) {
        if (!req.contains("id") || !req["id"].is_number_integer()) {
            error = "\"id\" must be an integer";
            return false;
        }
        // Looked up on each call instead of being kept, since the loading bar exists only in some
        // scenes; without one the command fails with a hint and does not pass silently.
        Kestrin::LoadingManager* loading = Kestrin::LoadingManager::Recorded();
        if (!loading) {
            error = "no kit loading bar in the scene (start with --scene kit)";
            return false;
        }
        loading->DoneCondition(req["id"].get<int>());
        return true;
    });

    // {"cmd":"kit_banner","action":"expand"|"collapse"}: the player opens the collapsible
    // banner over the screen or closes it again.
    driver.AddCommand("kit_banner", [&app](const json& req, json& answer, std::string& error) {
        // As with the touch phase, a missing action turns into the empty string and gets the same
        // refusal as an unknown one.
        const std::string action = req.value("action", std::string());
        if (action != "expand" && action != "collapse") {
            error = "\"action\" must be \"expand\" or \"collapse\"";
            return false;
        }
        // "done" carries the service's own result and is separate from "ok": a well-formed request
        // that the service turned down answers ok true and done false.
        answer["done"] =
            action == "expand" ? app.adNetwork().ExpandBanner() : app.adNetwork().CollapseBanner();
        return true;
    });

    // {"cmd":"kit_permission","answer":"granted"|"denied"|"never_ask"}: how the player answers
    // the permission questions from now on.
    driver.AddCommand("kit_permission", [&app](const json& req, json&, std::string& error) {
        // Here "answer" is a field of the request. The reply has nothing to add to "ok", so its
        // parameter stays unnamed.
        const std::string name = req.value("answer", std::string());
        using Answer = platform::IPermissionService::Answer;
        if (name == "granted") {
            app.permissions().SetAnswer(Answer::Granted);
        } else if (name == "denied") {
            app.permissions().SetAnswer(Answer::Denied);
        } else if (name == "never_ask") {
            app.permissions().SetAnswer(Answer::DeniedAndDontAskAgain);
        } else {
            error = "\"answer\" must be \"granted\", \"denied\" or \"never_ask\"";
            return false;
        }
        return true;
    });

    // {"cmd":"ads_click","format":"advert"|"banner"|"mrec","unit":U}: the player taps the
    // full-screen advert on screen, or the shown banner or MREC view of unit U (any of that
    // format when no unit is given); answers "done".
    driver.AddCommand("ads_click", [&app](const json& req, json& answer, std::string& error) {
        // Without a format the click goes to the full-screen advert, so the shortest request is
        // {"cmd":"ads_click"}.
        const std::string format = req.value("format", std::string("advert"));
        platform::LocalMediationService& mediation = app.mediation();
        if (format == "advert") {
            // Returns before "unit" is read, so a unit given together with "advert" has no effect.
            answer["done"] = mediation.ClickShownAdvert();
            return true;
        }
        if (format != "banner" && format != "mrec") {
            error = "\"format\" must be \"advert\", \"banner\" or \"mrec\"";
            return false;
        }
        // Just "banner" and "mrec" get past the check above, so everything that is not a banner is
        // an MREC here. A new format needs a change in both places.
        const auto wanted = format == "banner" ? platform::MediationAdFormat::Banner
                                               : platform::MediationAdFormat::Mrec;
        const std::string unit = req.value("unit", std::string());
        bool done = false;
        // Tries the matching views in order and stops at the first click that is taken, so one
        // command makes at most one successful tap. With two banners and no unit, a refused click
        // on the first moves on to the second. No matching view leaves "done" false, which is not
        // an error.
        for (const auto& view : mediation.Views()) {
            if (view.format != wanted || (!unit.empty() && view.unit != unit)) continue;
            done = mediation.ClickView(wanted, view.unit);
            if (done) break;
        }
        answer["done"] = done;
        return true;
    });

    // Each group of fields appears only if its object exists. A caller can thus tell an absent
    // object (no key) from one whose value is false or 0, and must not expect every key. The query
    // itself does not fail.
    driver.AddQuery("kit", [&app](const json&, json& answer, std::string&) {
        json kit = json::object();
        if (Kestrin::Kestrin3rdLib* root = Kestrin::Kestrin3rdLib::Recorded()) {
            kit["devTapCount"] = root->_devTapCount;
            kit["debugLogShown"] = Active(root->_notiDebug);
            kit["forceUpdateShown"] = Active(root->_popupForceUpdate);
            kit["noInternetShown"] = Active(root->_noInternetDebug);
        }
        if (Kestrin::LoadingManager* loading = Kestrin::LoadingManager::Recorded()) {
            // The slider is tested apart from its manager: with no slider "loading" is left out,
            // while "conditions" is still reported.
            if (engine::Slider* bar = loading->_loading.get()) kit["loading"] = bar->value();
            kit["conditions"] = loading->_conditionDone;
        }
        if (Kestrin::FireBaseManager* analytics = Kestrin::FireBaseManager::Recorded()) {
            kit["fetchDone"] = analytics->isFetchDOne();
            kit["remoteKeys"] = analytics->_keyConfigs;
        }
        if (Kestrin::AdManager* ads = Kestrin::AdManager::Recorded()) {
            kit["sdkInitialized"] = ads->_isSDKMaxInitDone;
            kit["isShowingAd"] = ads->isShowingAd;
            kit["bannerAllowed"] = ads->isBannerCurrentlyAllow();
        }
        if (Advertisements* direct = Advertisements::Instant()) {
            kit["collapsibleBannerShowing"] = direct->_bannerShowing;
            kit["bannerRetryAttempt"] = direct->bannerRetryAttempt;
        }
        // This and the permission requests do not depend on an object of the scene, so they are
        // present in every answer.
        kit["openGame"] = Ultility::common::is_open_game;
        kit["permissionRequests"] = app.permissions().Requests();
        answer["kit"] = std::move(kit);
        return true;
    });
}
