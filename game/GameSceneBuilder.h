#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Button;
class GameObject;
class SceneManager;
class Text;
class Transform;
}  // namespace engine

class GameController;
class LineDrawController;

// Builds the main game scene in code: camera, background layers, the level parent, the line
// controller, the screen confetti, the controllers, and the canvas with its buttons, texts and
// panels. Every object is named after the field that holds it, so tools and tests find it by
// name. Designer values (background records, tile sets, line settings) come from
// assets/scenes/game.json.
class GameSceneBuilder {
public:
    // The application starts in the first scene, which only loads the game scene.
    static constexpr int kFirstSceneIndex = 0;
    static constexpr int kGameSceneIndex = 1;

    static void RegisterScenes(engine::SceneManager& scenes);
    // Builds the scene into the running engine and returns its controller.
    static GameController* Build(const std::string& configPath);
    // The designer's line settings (the config's "line" object): the template, the point
    // spacing, the width and the no-draw layers. A value of the wrong kind logs one error
    // naming the file and the field and leaves the controller's own value.
    static void ReadLineSettings(LineDrawController& line, const nlohmann::json& settings,
                                 const std::string& path);

private:
    static void BuildWorld(GameController& game);
    static void BuildControllers(GameController& game);
    static void BuildCanvas(GameController& game);
    static nlohmann::json ReadConfig(GameController& game, const std::string& path);

    static engine::GameObject* Panel(const std::string& name, engine::Transform& parent);
    static engine::Text* Label(const std::string& name, engine::Transform& parent,
                               const std::string& text, float size);
    static engine::Button* RoundButton(const std::string& name, engine::Transform& parent,
                                       const std::string& icon);
    static engine::Button* PillButton(const std::string& name, engine::Transform& parent,
                                      const std::string& sprite, const std::string& label);
};
