/*
 * Lets a driver script watch and steer the parts of the game around start-up: the loading screen,
 * the local store, notifications and in-app updates. Queries fill the answer from live objects or
 * from what the local services recorded, while commands change something and report success or an
 * error text. Scene objects are looked up again on each request, because they come and go with
 * their scenes. The service handlers keep a reference to the app, so it has to outlive the
 * driver's use of them.
 */
#include "app/StartUpDriverCommands.h"

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/app/Application.h"
#include "engine/app/AssetDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "platform/store/LocalStoreService.h"
#include "services/InAppUpdateController.h"
#include "startup/LoadingController.h"

using nlohmann::json;

namespace {

// 3600 frames, a minute at 60 frames per second.
constexpr int kStartUpFrameLimit = 60 * 60;

}  // namespace

// Returns the same way whether the hand-over happened or the limit ran out, so a caller that
// depends on the game must check for itself.
void FinishStartUp(HeadlessDriver& driver) {
    for (int frame = 0; frame < kStartUpFrameLimit; ++frame) {
        // Before its first frame ends the first scene has not loaded the game scene yet.
        auto* loading = engine::GameObject::FindObjectOfType<Rampline::LoadingController>();
        // Both halves are needed: a missing loading screen alone could mean that it has not
        // appeared yet, and a GameController can exist while the screen is still finishing. The
        // test comes before the frame, so a game that is already ready runs no extra frames.
        if (GameController::instance() && (!loading || loading->finished())) return;
        driver.Frames(1);
    }
}

void AddStartUpDriverCommands(HeadlessDriver& driver, GameApp& app) {
    // Having no loading screen is a valid answer here, not an error: "present" is false and the
    // other fields are left out.
    driver.AddQuery("loading", [](const json&, json& answer, std::string&) {
        auto* loading = engine::GameObject::FindObjectOfType<Rampline::LoadingController>();
        answer["present"] = loading != nullptr;
        if (!loading) return true;
        answer["fraction"] = loading->shownFraction();
        answer["pencilAngle"] = loading->pencilTargetAngle();
        answer["levelPreloaded"] = loading->isLevelDataLoaded;
        answer["handOver"] = loading->handOverStarted();
        answer["finished"] = loading->finished();
        return true;
    });
    // Reports what the game asked of the store as a list of records. Empty "op", "callback" and
    // "detail" fields are omitted, so a reader must treat a missing one as empty.
    driver.AddQuery("store", [&app](const json&, json& answer, std::string&) {
        json records = json::array();
        for (const auto& r : app.storeService().Records()) {
            json entry = {{"t", r.t}};
            if (!r.op.empty()) entry["op"] = r.op;
            if (!r.callback.empty()) entry["callback"] = r.callback;
            if (!r.detail.empty()) entry["detail"] = r.detail;
            records.push_back(std::move(entry));
        }
        answer["store"] = std::move(records);
        answer["reviewDialog"] = app.storeService().ReviewDialogShowing();
        json urls = json::array();
        for (const auto& url : engine::Application::openedUrls())
            urls.push_back(url);
        answer["openedUrls"] = std::move(urls);
        return true;
    });
    driver.AddQuery("assets", [](const json&, json& answer, std::string&) {
        answer["assets"] = engine::AssetDirectory();
        return true;
    });
    // "fireAt" and "now" are both Unix milliseconds, so their difference is the time left: a
    // "fireAt" 5000 above "now" is due in five seconds. "shown" and "permissionRequests" are
    // counts, while "pending" and "channels" are lists.
    driver.AddQuery("notifications", [&app](const json&, json& answer, std::string&) {
        json pending = json::array();
        for (const auto& n : app.notifications().PendingNotifications()) {
            pending.push_back({{"id", n.id},
                               {"channel", n.channelId},
                               {"title", n.notification.title},
                               {"text", n.notification.text},
                               {"fireAt", n.notification.fireUnixMillis}});
        }
        answer["pending"] = std::move(pending);
        answer["shown"] = app.notifications().delivered().size();
        answer["now"] = engine::Engine::Get().clock().UnixMillis();
        json channels = json::array();
        for (const auto& c : app.notifications().channels())
            channels.push_back({{"id", c.id}, {"name", c.name}, {"importance", c.importance}});
        answer["channels"] = std::move(channels);
        answer["permissionRequests"] = app.permissions().Requests().size();
        return true;
    });
    // Unlike the loading query, this one fails when its object is missing, since there is no
    // update state to describe without the game scene.
    driver.AddQuery("update", [](const json&, json& answer, std::string& error) {
        auto* update = engine::GameObject::FindObjectOfType<InAppUpdateController>();
        if (!update) {
            error = "the game scene is not running";
            return false;
        }
        answer["loading"] = update->Loading();
        answer["available"] = update->isUpdateAvailable();
        return true;
    });
    // Success means that the controller was found and StartUpdate was called; it says nothing
    // about how the update went.
    driver.AddCommand("start_update", [](const json&, json&, std::string& error) {
        auto* update = engine::GameObject::FindObjectOfType<InAppUpdateController>();
        if (!update) {
            error = "the game scene is not running";
            return false;
        }
        update->StartUpdate();
        return true;
    });
    // Shares its name with the query above but is registered as a command: this one sets how the
    // local store will behave, the query reads what has happened.
    driver.AddCommand("store", [&app](const json& req, json&, std::string& error) {
        auto config = req.find("config");
        if (config == req.end() || !config->is_object()) {
            error = "\"config\" must be an object";
            return false;
        }
        // Starting from a copy of the current outcome means that settings not named in "config"
        // keep their values, and an empty object changes nothing.
        platform::LocalStoreService::Outcome outcome = app.storeService().outcome();
        // The one table of accepted names, used for both checking and writing. The pointers lead
        // into the local copy, so nothing reaches the service before SetOutcome. A new setting
        // needs just a new row here.
        const std::pair<const char*, bool*> flags[] = {
            {"review_info_fails", &outcome.reviewInfoFails},
            {"review_flow_fails", &outcome.reviewFlowFails},
            {"update_info_fails", &outcome.updateInfoFails},
            {"update_cancelled", &outcome.updateCancelled},
            {"dialog_answers_itself", &outcome.dialogAnswersItself},
        };
        // One bad entry rejects the whole request: {"update_cancelled": true, "other": 1} fails on
        // "other", and "update_cancelled" is not applied either.
        for (const auto& [key, value] : config->items()) {
            bool known = false;
            for (const auto& [name, field] : flags) {
                if (key != name) continue;
                known = true;
                if (!value.is_boolean()) {
                    error = "\"" + key + "\" must be true or false";
                    return false;
                }
            }
            if (!known) {
                error = "unknown store setting: " + key;
                return false;
            }
        }
        // Checked whole before anything changes.
        for (const auto& [name, field] : flags) {
            // The loop above has already proved each named value to be a boolean, so get<bool>
            // cannot throw here.
            if (config->contains(name)) *field = (*config)[name].get<bool>();
        }
        app.storeService().SetOutcome(outcome);
        return true;
    });
}
