/*
 * Registers the JSON commands and queries through which a driver plays and inspects the game:
 * pointer strokes, taps, keys, level jumps, screenshots and state reads. The handlers written out
 * here check their fields before they touch the game, then either return false with a message in
 * `error` or fill `answer` and return true. Points pass through ToScreen and reach the game as
 * injected pointer input, so play runs through the same input as a finger. Some commands run
 * frames themselves through the driver, while others only inject or set something and leave the
 * frames to a later command. The handlers keep references to the driver and the app, so both must
 * outlive the registration.
 */
#include "app/GameDriverCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/LevelDriverQueries.h"
#include "app/StartUpDriverCommands.h"
#include "data/LanguageManager.h"
#include "endgame/ConfirmPopupController.h"
#include "endgame/EndgameController.h"
#include "engine/app/ApplicationState.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "game/CarController.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/LineDrawController.h"
#include "game/LineScript.h"
#include "platform/LocalAdServicesDriver.h"
#include "platform/LocalServicesDriver.h"
#include "platform/consent/LocalConsentDriver.h"
#include "services/RateUsPanel.h"
#include "shop/ShopController.h"

using nlohmann::json;

namespace {

// Durations are turned into frame counts with this: a stroke of 0.5 s becomes 30 steps.
constexpr double kFrame = 1.0 / 60.0;
// Far beyond any level or canvas, near enough that a float keeps a pointer's precision.
constexpr double kMaxCoordinate = 1e6;
// A stroke walks its points once, but each one is parsed and mapped.
constexpr size_t kMaxStrokePoints = 100000;
// Past the last level (and at 0) the game falls back to level 1; far beyond, level arithmetic
// would overflow.
constexpr int kMaxLevel = 1000000;

// The type test has to stay first, because get<double>() throws on a value that is not a number.
// Both limits themselves are accepted.
bool IsCoordinate(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::abs(v.get<double>()) <= kMaxCoordinate;
}

// `out` is written only when both fields are good, and it is still in the caller's space; ToScreen
// does the mapping. The contains() tests guard the [] reads, since reading a missing key of a
// const json is undefined.
bool ReadPoint(const json& req, engine::Vec2& out, std::string& error) {
    if (!req.contains("x") || !IsCoordinate(req["x"]) || !req.contains("y") ||
        !IsCoordinate(req["y"])) {
        error = "\"x\" and \"y\" must be numbers from -1000000 to 1000000";
        return false;
    }
    // Narrowing to float comes after the range check. At the limit of 1000000 neighbouring floats
    // are still only 0.0625 apart.
    out = {req["x"].get<float>(), req["y"].get<float>()};
    return true;
}

// An optional true or false; `out` keeps its default when the field is absent.
bool ReadFlag(const json& req, const char* field, bool& out, std::string& error) {
    // Only a missing field counts as absent. A field present as null is not a boolean and is
    // refused.
    auto it = req.find(field);
    if (it == req.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + field + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// "world" (the default) or "screen" (reference canvas pixels, origin top left).
bool ReadSpace(const json& req, bool& screen, std::string& error) {
    // A misspelt or non-string value is an error and does not fall back to world, which would send
    // the pointer to a wrong place without a word. The end test comes first so that a missing
    // field is not dereferenced.
    auto it = req.find("space");
    const bool known = it == req.end() || (it->is_string() && (*it == "world" || *it == "screen"));
    if (!known) {
        error = "\"space\" must be \"world\" or \"screen\"";
        return false;
    }
    screen = it != req.end() && *it == "screen";
    return true;
}

// World points are mapped with the main camera as it stands at the time of the call, so the same
// point can land elsewhere once the camera has moved. Screen points pass through unchanged and
// need no camera.
bool ToScreen(engine::Vec2 p, bool screen, engine::Vec2& out, std::string& error) {
    if (screen) {
        out = p;
        return true;
    }
    engine::Camera2D* camera = engine::Camera2D::main();
    if (!camera) {
        error = "no camera in the scene to map world points";
        return false;
    }
    out = camera->WorldToScreen(p);
    return true;
}

// The field is required here; a caller for whom it is optional tests contains() first, as "stroke"
// does. Both 0 and `max` are accepted. `out` is assigned before the range check, so after a
// failure it may hold the refused number and must not be used.
bool ReadSeconds(const json& req, const char* field, double max, double& out, std::string& error) {
    if (!req.contains(field) || !req[field].is_number()) {
        error = std::string("\"") + field + "\" must be a number";
        return false;
    }
    out = req[field].get<double>();
    if (!std::isfinite(out) || out < 0 || out > max) {
        error = std::string("\"") + field + "\" must be from 0 to " + std::to_string(int(max));
        return false;
    }
    return true;
}

// Why a screenshot may not be written to `path`, or empty when it may. Inside the data directory
// only ".png" names are free: the saved values, their SQLite companions (a -wal written over
// would be replayed into the save), the log and the services' files all live there. A name
// elsewhere that is a link to one of those counts as that file.
std::string WhyNotAScreenshotPath(const std::string& path, const std::string& dataDir) {
    namespace fs = std::filesystem;
    // The error_code overloads keep a file system failure from throwing out of the command.
    std::error_code ec;
    // weakly_canonical resolves links and dots in the part of a path that exists and keeps the
    // rest, so a file not yet written can still be compared with the directory however it was
    // spelt.
    const fs::path dir = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    if (ec || dataDir.empty()) return {};
    // A file counts as the game's own unless its extension is .png in either case: "shot.PNG" is
    // free, while a name with no extension is not. The cast to unsigned char matters because
    // tolower is undefined for negative char values.
    auto ownFile = [](const fs::path& file) {
        std::string ext = file.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return ext != ".png";
    };
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return {};
    // The paths are compared component by component, not as text, so for a directory /a/data the
    // file /a/database/x.png is outside although its text begins the same way. The target is
    // inside when all components of the directory were matched.
    auto [dirEnd, targetAt] = std::mismatch(dir.begin(), dir.end(), target.begin(), target.end());
    const bool inside = dirEnd == dir.end();
    // A target with no components left over is the data directory itself, which is refused as
    // well.
    if (inside && (targetAt == target.end() || ownFile(target))) {
        return path + " is in the data directory " + dir.string() +
               ", whose files the game keeps; a screenshot there needs a .png name";
    }
    // Symbolic links were resolved above, so what can still lead from outside to one of the game's
    // files is a hard link. That needs a file that already exists, hence the walk only in this
    // case; equivalent() compares the identity of the files and not their names.
    if (!inside && fs::is_regular_file(target, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Kept apart from `ec`, which ends the walk: an entry that cannot be examined is
            // passed over and the search goes on.
            std::error_code same;
            if (it->is_regular_file(same) && ownFile(it->path()) &&
                fs::equivalent(it->path(), target, same)) {
                return path + " is the data directory's file " + it->path().string();
            }
        }
    }
    return {};
}

// Without a GameController the state reads as LOADING, so "until" can wait across a scene change
// without an error.
GameState CurrentState() {
    GameController* game = GameController::instance();
    return game ? game->state() : GameState::LOADING;
}

// The fields depend on the components found. For an object with a RectTransform, x and y are its
// centre on the screen; for others they are a world position, so a caller who sends them back as a
// pointer position has to pick the matching "space".
json ObjectInfo(engine::GameObject& go) {
    json info = {{"active", go.activeInHierarchy()}};
    if (go.GetComponent<engine::RectTransform>()) {
        engine::Vec2 c = engine::RectTransform::Of(go).ScreenCenter();
        info["x"] = c.x;
        info["y"] = c.y;
    } else {
        engine::Vec2 p = go.transform().position();
        info["x"] = p.x;
        info["y"] = p.y;
    }
    // Only the x axis of the object's own scale is reported; scaling by its parents is not
    // included.
    info["scale"] = go.transform().localScale().x;
    if (auto* text = go.GetComponent<engine::Text>()) info["text"] = text->text;
    if (auto* button = go.GetComponent<engine::Button>())
        info["interactable"] = button->interactable;
    // A fill amount is reported only for images of the Filled type.
    if (auto* image = go.GetComponent<engine::UiImage>()) {
        if (image->type == engine::ImageType::Filled) info["fill"] = image->fillAmount;
    }
    if (auto* slider = go.GetComponent<engine::Slider>()) info["value"] = slider->value();
    return info;
}

// What `query state` lists as "activePanels" when it is on screen: every panel, popup and
// overlay that stands between the player and the level, in the order they stack.
constexpr const char* kOverlayNames[] = {
    "PanelSkipLevel", "NoInternetPanel", "panelWinGame",   "panelRewardClaim", "panelAskLevelBonus",
    "RatePanel",      "shopPanel",       "confirmPanelGO", "testPanel",        "canvasSetting",
    "languagePopup",  "consentForm",     "testAdCard",
};

// How long a level may take to be set up before a jump gives up, in real seconds.
constexpr double kSetupSeconds = 30.0;

// Advances frames until `done` holds or `seconds` of real time passed; whether it held.
bool RunUntil(HeadlessDriver& driver, const std::function<bool()>& done, double seconds) {
    // The limit is counted in frames, 30 s being about 1800. `done` is asked before each frame, so
    // a condition that already holds costs no frame, and once more at the end; it must therefore
    // bear being called repeatedly.
    const auto limit = static_cast<long long>(std::ceil(seconds / kFrame));
    for (long long i = 0; i < limit && !done(); ++i)
        driver.Frames(1);
    return done();
}

// Everything a level jump must not leave open or armed: the end-of-level panels and their
// flows, the rating prompt, the shop, and the yes/no question (which would keep the game paused).
void CloseOpenPanels(GameController& game) {
    // The controllers and their panels are tested for null one by one, so a scene that lacks some
    // of them still has the others closed.
    if (game.endgameController) game.endgameController->CloseAllPanels();
    if (game.rateUsController) game.rateUsController->CloseAtOnce();
    // The shop's own way out sets the level up again; the jump does that itself.
    if (game.shopController && game.shopController->shopPanel) {
        game.shopController->shopPanel->SetActive(false);
    }
    ConfirmPopupController* popup = game.confirmPopupController;
    if (popup && popup->confirmPanelGO && popup->confirmPanelGO->activeSelf()) popup->ClosePopup();
}

}  // namespace

// Meant to be called once the app can hand out its parts, as the handlers fetch them from it when
// a command arrives. The `pointer` helper is copied into the handlers because it is gone when this
// function returns.
void AddGameDriverCommands(HeadlessDriver& driver, GameApp& app) {
    auto pointer = [](engine::PointerPhase phase, engine::Vec2 screen) {
        engine::Input::InjectPointer(0, phase, screen);
    };

    // Only puts the pointer down and runs no frame. The game has time to react when a later
    // command runs frames, and the pointer stays down until a "release".
    driver.AddCommand("press", [pointer](const json& req, json&, std::string& error) {
        engine::Vec2 p, s;
        bool screen = false;
        if (!ReadPoint(req, p, error) || !ReadSpace(req, screen, error) ||
            !ToScreen(p, screen, s, error)) {
            return false;
        }
        pointer(engine::PointerPhase::Began, s);
        return true;
    });
    // Maps its point afresh, so a world point follows the camera as it is now and not as it was at
    // the press. Like "press", it runs no frame.
    driver.AddCommand("move", [pointer](const json& req, json&, std::string& error) {
        engine::Vec2 p, s;
        bool screen = false;
        if (!ReadPoint(req, p, error) || !ReadSpace(req, screen, error) ||
            !ToScreen(p, screen, s, error)) {
            return false;
        }
        pointer(engine::PointerPhase::Moved, s);
        return true;
    });
    // Takes no point: the pointer is lifted where it last was, so a drag ends at its last move.
    driver.AddCommand("release", [pointer](const json&, json&, std::string&) {
        pointer(engine::PointerPhase::Ended, engine::Input::pointerPosition());
        return true;
    });
    // A whole drag in one command: press, evenly paced moves, release and the frames between them.
    // The answer gives the game state after the release has had its frame.
    driver.AddCommand("stroke", [&driver, pointer](const json& req, json& answer,
                                                   std::string& error) {
        bool screen = false;
        if (!ReadSpace(req, screen, error)) return false;
        if (!req.contains("points") || !req["points"].is_array() || req["points"].empty() ||
            req["points"].size() > kMaxStrokePoints) {
            error = "\"points\" must be a list of 1 to " + std::to_string(kMaxStrokePoints) +
                    " points [x, y]";
            return false;
        }
        // The points are all checked and mapped before the first pointer event. A bad one in the
        // middle thus leaves no half-drawn stroke and no pointer held down, and a camera that
        // moves during the stroke does not bend it.
        std::vector<engine::Vec2> points;
        for (const auto& p : req["points"]) {
            if (!p.is_array() || p.size() != 2 || !IsCoordinate(p[0]) || !IsCoordinate(p[1])) {
                error = "\"points\" must be a list of [x, y], numbers from -1000000 to 1000000";
                return false;
            }
            engine::Vec2 s;
            if (!ToScreen({p[0].get<float>(), p[1].get<float>()}, screen, s, error)) return false;
            points.push_back(s);
        }
        double seconds = 0.5;
        if (req.contains("seconds") &&
            !ReadSeconds(req, "seconds", HeadlessDriver::kMaxCommandSeconds, seconds, error)) {
            return false;
        }
        // One frame per step, the points evenly interpolated over the stroke's length.
        int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
        // lengths[i] is the distance along the stroke from its start to point i. The points (0,0),
        // (3,4), (3,10) give 0, 5, 11.
        std::vector<float> lengths{0.0f};
        for (size_t i = 1; i < points.size(); ++i) {
            lengths.push_back(lengths.back() + engine::Vec2::Distance(points[i - 1], points[i]));
        }
        // The distances asked for only grow, so the segment search goes on from where the last
        // one stopped: the whole stroke costs its points plus its steps.
        size_t segment = 1;
        // Returns the point at distance `d` along the stroke. With lengths 0, 5, 11 and d = 8 the
        // search moves to segment 2, t is (8 - 5) / 6 = 0.5, and the result lies halfway between
        // points 1 and 2. A single point is its own answer, as there is no segment to look up.
        // Since `segment` never goes back, calls must come with growing distances.
        auto at = [&](float d) {
            if (points.size() < 2) return points.back();
            while (segment + 1 < points.size() && d > lengths[segment])
                ++segment;
            // Two equal points in a row make a segment of length 0; t is then 1, which avoids a
            // division by zero.
            float seg = lengths[segment] - lengths[segment - 1];
            float t = seg > 0 ? (d - lengths[segment - 1]) / seg : 1.0f;
            return engine::Vec2::Lerp(points[segment - 1], points[segment],
                                      std::clamp(t, 0.0f, 1.0f));
        };
        // The press and the release get a frame of their own around the moves, so a stroke of 0.5
        // s runs 1 + 30 + 1 = 32 frames. With 0 seconds there is still one move, straight to the
        // end.
        pointer(engine::PointerPhase::Began, points.front());
        driver.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // lengths.back() is a float and comes first, so the division by `steps` is not an
            // integer one.
            pointer(engine::PointerPhase::Moved, at(lengths.back() * i / steps));
            driver.Frames(1);
        }
        // The release uses the last point itself, so rounding in the interpolation cannot shift
        // where the stroke ends.
        pointer(engine::PointerPhase::Ended, points.back());
        driver.Frames(1);
        answer["state"] = GameStateName(CurrentState());
        return true;
    });
    // Presses and releases the pointer at the object's centre, so the tap goes through the UI's
    // own event handling and not straight to a button's action.
    driver.AddCommand("tap", [&driver, pointer](const json& req, json&, std::string& error) {
        if (!req.contains("object") || !req["object"].is_string()) {
            error = "\"object\" must be the name of a UI object";
            return false;
        }
        std::string name = req["object"].get<std::string>();
        engine::GameObject* go = engine::GameObject::Find(name);
        if (!go || !go->GetComponent<engine::RectTransform>()) {
            error = "no active UI object named " + name;
            return false;
        }
        // A target that is inactive or not interactable is refused before the press, so a tap that
        // could do nothing is reported as an error. An object that is not selectable at all is
        // still tapped.
        engine::UiTapTarget target = engine::UiEventSystem::TapTargetOf(*go);
        if (!target.active) {
            error = "no active UI object named " + name;
            return false;
        }
        if (target.selectable && !target.interactable) {
            error = name + " is not interactable";
            return false;
        }
        // The centre is taken once, before the press. If the object moves during the first frame,
        // the release still comes at the old place.
        pointer(engine::PointerPhase::Began, target.screenCenter);
        driver.Frames(1);
        pointer(engine::PointerPhase::Ended, target.screenCenter);
        driver.Frames(1);
        return true;
    });
    // Runs one frame for a plain key and three for a chord: one with the held keys down, one with
    // the key itself down too, and one after everything is up.
    driver.AddCommand("key", [&driver](const json& req, json&, std::string& error) {
        if (!req.contains("key") || !req["key"].is_string() ||
            req["key"].get<std::string>().empty()) {
            error = "\"key\" must be a key name such as \"Escape\"";
            return false;
        }
        // "with": keys held down around the press (a chord such as Ctrl+Shift+D).
        std::vector<std::string> held;
        if (req.contains("with")) {
            if (!req["with"].is_array()) {
                error = "\"with\" must be a list of key names";
                return false;
            }
            // The whole list is checked before the first key goes down; an error after that would
            // leave a key held.
            for (const json& k : req["with"]) {
                if (!k.is_string() || k.get<std::string>().empty()) {
                    error = "\"with\" must be a list of key names";
                    return false;
                }
                held.push_back(k.get<std::string>());
            }
        }
        // The held keys get a frame of their own first, so that they are already down when the
        // main key arrives.
        for (const std::string& k : held)
            engine::Input::InjectKey(k, true);
        if (!held.empty()) driver.Frames(1);
        engine::Input::InjectKey(req["key"].get<std::string>(), true);
        driver.Frames(1);
        // The main key goes up before the held ones. For a plain key no frame follows, so its
        // release is left to the frames of a later command.
        engine::Input::InjectKey(req["key"].get<std::string>(), false);
        for (const std::string& k : held)
            engine::Input::InjectKey(k, false);
        if (!held.empty()) driver.Frames(1);
        return true;
    });
    // Runs frames until a state or an object's activity is as asked. Running out of time is no
    // error: the command succeeds with "met" false, so callers must read that field.
    driver.AddCommand("until", [&driver](const json& req, json& answer, std::string& error) {
        double timeout = 0;
        if (!ReadSeconds(req, "timeout", HeadlessDriver::kMaxCommandSeconds, timeout, error)) {
            return false;
        }
        // When both "state" and "object" are given, "state" decides and "object" is ignored.
        std::function<bool()> met;
        if (req.contains("state")) {
            GameState wanted;
            if (!req["state"].is_string() ||
                !ParseGameState(req["state"].get<std::string>().c_str(), wanted)) {
                error = "\"state\" must name a game state such as \"WAITDRAW\"";
                return false;
            }
            met = [wanted] { return CurrentState() == wanted; };
        } else if (req.contains("object")) {
            if (!req["object"].is_string()) {
                error = "\"object\" must be a name";
                return false;
            }
            std::string name = req["object"].get<std::string>();
            bool active = true;
            if (!ReadFlag(req, "active", active, error)) return false;
            // The object is looked up by name at each check, so one created or replaced while
            // waiting is found. A missing object does not satisfy the wait even with "active"
            // false.
            met = [name, active] {
                engine::GameObject* go = engine::GameObject::FindIncludingInactive(name);
                return go && go->activeInHierarchy() == active;
            };
        } else {
            error = "\"until\" needs \"state\" or \"object\"";
            return false;
        }
        long long frames = 0;
        // The small subtraction takes off rounding noise before ceil: a quotient of 6.0000000001
        // gives 6 frames and not 7. A timeout of 0 gives no frames, so the condition is just
        // tested once as things stand.
        long long limit = static_cast<long long>(std::ceil(timeout / kFrame - 1e-9));
        while (!met() && frames < limit) {
            driver.Frames(1);
            ++frames;
        }
        answer["met"] = met();
        // Time by the frame count, not by a wall clock: 90 frames are 1.5 seconds.
        answer["seconds"] = frames * kFrame;
        return true;
    });
    driver.AddCommand("background", [&app](const json& req, json&, std::string& error) {
        double seconds = 0;
        // Up to 30 days, 2592000 seconds, can be spent away.
        if (!ReadSeconds(req, "seconds", 30 * 86400, seconds, error)) return false;
        // The order makes the time pass while the app is in the background: the clock moves
        // between the two switches and no frame runs there, so the game meets the gap as one jump.
        // Without a virtual clock the app goes out and comes back with no time added.
        app.application().SetInBackground(true);
        if (app.virtualTime()) app.virtualTime()->Advance(seconds);
        app.application().SetInBackground(false);
        return true;
    });
    driver.AddCommand("network", [&app](const json& req, json&, std::string& error) {
        if (!req.contains("reachable") || !req["reachable"].is_boolean()) {
            error = "\"reachable\" must be true or false";
            return false;
        }
        // No frame is run here; code that asks for the network's state meets the change in the
        // frames of a later command.
        app.application().SetReachabilityOverride(req["reachable"].get<bool>());
        return true;
    });
    // Jumps to a level in stages: finish the start-up, clear away what stands in front of the
    // game, let running work end, start the new set-up, then wait until the level can be drawn on.
    // A wait that runs out ends the command with an error and leaves the game as far as it got.
    driver.AddCommand("load_level", [&driver](const json& req, json& answer, std::string& error) {
        // The range is tested as a double, so a huge integer is refused here before get<int>()
        // could cut it down to some other level.
        if (!req.contains("level") || !req["level"].is_number_integer() ||
            req["level"].get<double>() < 0 || req["level"].get<double>() > kMaxLevel) {
            error = "\"level\" must be a whole number from 0 to " + std::to_string(kMaxLevel);
            return false;
        }
        bool bonus = false;
        if (!ReadFlag(req, "bonus", bonus, error)) return false;
        FinishStartUp(driver);
        GameController* game = GameController::instance();
        if (!game) {
            error = "the game scene is not running";
            return false;
        }
        const int level = req["level"].get<int>();
        bool bonusExists = true;
        // The level number is first turned into a bonus number by getBonusLevel, and the prefab's
        // address is built from that. The error further down names the same number.
        if (bonus) {
            const std::string address = game->prefixBonusAddressablePath +
                                        std::to_string(GameController::getBonusLevel(level)) +
                                        ".prefab";
            auto* store = engine::AssetStore::Instance();
            bonusExists = store && store->Exists(address);
        }
        // A jump is made from the level screen: the first launch's language question is
        // answered with the language shown, as its OK button would (and stored, even before the
        // popup's first frame).
        if (auto* language = engine::GameObject::FindObjectOfType<Kestrin::LanguageManager>(true)) {
            if (!language->isLanguageSeted()) language->ChangeLanguage(language->currentLanguage());
            language->ClosePopUp();
        }
        // An advert flow under way (the restart after a loss, a skip's advert) ends first: its
        // advert would otherwise come up over the level asked for, its own set-up replace it,
        // and its card, fading out, take the next stroke's press.
        auto advertGone = [game] {
            // A card that does not exist counts as closed; otherwise both the game's flag and the
            // card on screen must be gone.
            engine::GameObject* card = engine::GameObject::FindIncludingInactive("testAdCard");
            return !game->isPlayAds() && !(card && card->activeInHierarchy());
        };
        if (!RunUntil(driver, advertGone, kSetupSeconds)) {
            error = "the advert on show did not close";
            return false;
        }
        // Comes after the advert's flow has ended, so that a panel opened by its last frames is
        // closed too.
        CloseOpenPanels(*game);
        // A level still being set up finishes first, so that no late answer of its loads
        // lands beside the level asked for.
        if (!RunUntil(
                driver, [game] { return !game->c_SetupScene.IsRunning(); }, kSetupSeconds)) {
            error = "the level being set up did not finish";
            return false;
        }
        // The jump destroys the level on screen; the one asked for is the next to be placed.
        engine::Ref<engine::GameObject> before(game->currentLevelGO.get());
        // The reference reads as null once its object is destroyed, and also when there was no
        // level to begin with. This flag tells the two apart, so the wait below does not ask for
        // the end of a level that never was.
        const bool hadLevel = before.get() != nullptr;
        if (bonus) {
            game->SetCurrentLevel(level);
            game->SetupBonusScene(false);
            // Reported before the wait, so the caller learns of the missing bonus level without
            // running frames for it.
            if (!bonusExists) {
                error = "there is no bonus level " +
                        std::to_string(GameController::getBonusLevel(level));
                return false;
            }
        } else {
            game->TestSetLevel(level);
        }
        const bool ready = RunUntil(
            driver,
            [game, before, hadLevel] {
                // The old level must be gone first, since it could itself be in WAITDRAW and end
                // the wait at once. Then a new level must be placed, its set-up over, and the game
                // waiting for a line.
                engine::GameObject* now = game->currentLevelGO.get();
                return (!hadLevel || !before.get()) && now && !game->c_SetupScene.IsRunning() &&
                       game->state() == GameState::WAITDRAW;
            },
            kSetupSeconds);
        if (!ready) {
            error = "level " + std::to_string(game->currentLevel()) + " did not get ready";
            return false;
        }
        // The game's own number, which can differ from the one asked for: a request for 0 falls
        // back to level 1.
        answer["level"] = game->currentLevel();
        answer["state"] = GameStateName(game->state());
        return true;
    });
    // Draws the scene as the last command left it; no frame is run, so taking a picture does not
    // move the game on.
    driver.AddCommand("screenshot", [&app](const json& req, json& answer, std::string& error) {
        if (!req.contains("path") || !req["path"].is_string() ||
            req["path"].get<std::string>().empty()) {
            error = "\"path\" must be a file name";
            return false;
        }
        std::string path = req["path"].get<std::string>();
        // An empty reply means the path may be used. The test stands before the drawing, so a
        // refused path costs nothing and touches no file.
        if (std::string why = WhyNotAScreenshotPath(path, app.dataDir()); !why.empty()) {
            error = "screenshot refused: " + why;
            return false;
        }
        // A software target made for this one picture, so a screenshot does not depend on the
        // backend the run itself draws with.
        engine::SoftwareRenderBackend target;
        if (!target.ok()) {
            error = "the software renderer cannot start";
            return false;
        }
        app.renderer().DrawFrame(target);
        if (!target.SavePng(path)) {
            error = "cannot write " + path;
            return false;
        }
        answer["path"] = path;
        return true;
    });
    // The analytics stack is fetched from the app when the command arrives, not at registration;
    // the other forwarding handlers here do the same with their services.
    driver.AddCommand("remote_config", [&app](const json& req, json& answer, std::string& error) {
        return platform::ApplyRemoteConfigCommand(app.analytics(), req, answer, error);
    });
    driver.AddCommand("analytics", [&app](const json& req, json& answer, std::string& error) {
        return platform::ApplyAnalyticsCommand(app.analytics(), req, answer, error);
    });

    // Works without a running game scene too, but then gives only "state" and "levels"; a reader
    // must not count on the other fields before a GameController exists.
    driver.AddQuery("state", [](const json&, json& answer, std::string&) {
        GameController* game = GameController::instance();
        answer["state"] = GameStateName(CurrentState());
        // Inactive ones too: a level root left behind by another set-up is a fault either way.
        size_t levels = 0;
        // An object marked for destruction can still be found, so it is left out of the count;
        // each remaining root adds 1.
        for (LevelController* root : engine::GameObject::FindObjectsOfType<LevelController>(true))
            levels += !root->gameObject().isDestroying();
        answer["levels"] = levels;
        if (!game) return true;
        answer["level"] = game->currentLevel();
        answer["playedLevel"] = game->currentMaxLevelPlayed();
        answer["failedAttempts"] = game->currentFailedAttemp();
        LevelController* level = LevelController::instance();
        // 0 stands both for a level without targets and for no level at all.
        answer["targetCount"] = level ? level->targetCount() : 0;
        answer["timeScale"] = engine::Engine::Get().clock().timeScale();
        json cars = json::array();
        // Inactive cars are not listed, unlike the level roots and lines, which are searched with
        // inactive ones included.
        for (CarController* car : engine::GameObject::FindObjectsOfType<CarController>()) {
            engine::Vec2 p =
                car->bodyRig ? car->bodyRig->transform().position() : car->transform().position();
            // A destroyed car hides its body behind the explosion.
            bool destroyed = car->carBody && !car->carBody->activeSelf();
            json entry;
            // Any type other than DESTROYER is reported as NORMALCAR.
            entry["type"] =
                car->carType == CarController::CarType::DESTROYER ? "DESTROYER" : "NORMALCAR";
            entry["x"] = p.x;
            entry["y"] = p.y;
            entry["reachedGoal"] = car->isReachedGoal;
            entry["destroyed"] = destroyed;
            entry["stopped"] = car->isStop;
            cars.push_back(entry);
        }
        answer["cars"] = cars;
        int linePoints = 0;
        if (game->drawController) {
            // The line being drawn comes before the finished one, and with neither the count is 0.
            if (LineScript* line = game->drawController->currentDrawLine.get()) {
                linePoints = line->pointsCount;
            } else if (LineScript* done = game->drawController->lineDrawed.get()) {
                linePoints = done->pointsCount;
            }
        }
        answer["linePoints"] = linePoints;
        // Hidden ones too: a line nobody sees can still block the road.
        answer["lines"] = engine::GameObject::FindObjectsOfType<LineScript>(true).size();
        json panels = json::array();
        for (const char* name : kOverlayNames) {
            engine::GameObject* go = engine::GameObject::FindIncludingInactive(name);
            // Checks the whole hierarchy, so a panel that is active itself under a hidden parent
            // is not listed, nor is one on its way out. The list follows the order of
            // kOverlayNames.
            if (go && go->activeInHierarchy() && !go->isDestroying()) panels.push_back(name);
        }
        answer["activePanels"] = panels;
        return true;
    });
    // What the physics has cost so far: the benchmarks set an attempt's wall time against the
    // time Box2D itself spent stepping.
    driver.AddQuery("physics", [](const json&, json& answer, std::string&) {
        // Without a physics world the values are all 0. Steps and step time are running totals, so
        // the cost of one attempt is the difference between two queries.
        engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::Instance();
        answer["steps"] = world ? world->stepCount() : 0;
        answer["stepSeconds"] = world ? world->stepSeconds() : 0.0;
        answer["bodies"] = world ? world->bodyCount() : 0;
        answer["contacts"] = world ? world->contactCount() : 0;
        return true;
    });
    driver.AddQuery("object", [](const json& req, json& answer, std::string& error) {
        if (!req.contains("name") || !req["name"].is_string()) {
            error = "\"name\" must be an object name";
            return false;
        }
        // Inactive objects are found as well, and "active" in the answer tells them apart.
        engine::GameObject* go =
            engine::GameObject::FindIncludingInactive(req["name"].get<std::string>());
        if (!go) {
            error = "no object named " + req["name"].get<std::string>();
            return false;
        }
        json info = ObjectInfo(*go);
        // The fields are copied one by one, so whatever `answer` already holds under other names
        // is kept.
        for (auto& [key, value] : info.items())
            answer[key] = value;
        return true;
    });
    // Without an audio manager the answer is a volume of 1 and an empty list, not an error.
    driver.AddQuery("audio", [](const json&, json& answer, std::string&) {
        engine::AudioManager* audio = engine::AudioManager::Instance();
        answer["masterVolume"] = audio ? audio->masterVolume() : 1.0f;
        json sounds = json::array();
        if (audio) {
            for (const auto& entry : audio->History()) {
                sounds.push_back({{"t", entry.t}, {"op", entry.op}, {"name", entry.name}});
            }
        }
        answer["sounds"] = sounds;
        return true;
    });
    driver.AddQuery("events", [&app](const json& req, json& answer, std::string& error) {
        return platform::QueryEvents(app.analytics(), req, answer, error);
    });
    driver.AddCommand("ads", [&app](const json& req, json& answer, std::string& error) {
        return platform::ApplyAdServicesCommand(app.mediation(), app.adNetwork(), req, answer,
                                                error);
    });
    driver.AddCommand("consent", [&app](const json& req, json& answer, std::string& error) {
        return platform::ApplyConsentCommand(app.consent(), req, answer, error);
    });
    // Unlike the "ads" command this query also reads the consent service. A command and a query
    // may share a name, as they are added through separate calls.
    driver.AddQuery("ads", [&app](const json& req, json& answer, std::string& error) {
        return platform::QueryAdServices(app.mediation(), app.adNetwork(), app.consent(), req,
                                         answer, error);
    });
    AddLevelDriverQueries(driver);
}
