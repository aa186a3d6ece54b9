/*
 * Drives the game controller's state setter with no level loaded and checks what one transition
 * does to the buttons, the log, the stored state, the failed-attempt count and the skip panel. A
 * table takes a new controller per row through the same starting point into a different target
 * state; a second test pins the order inside the step to PLAY. OnPlay and the log history are
 * static, so they carry over between controllers and have to be emptied around the checks.
 */
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// A game controller with its three buttons and the skip offer, and no level: what the state
// setter does to them on its own.
class GameStateTest : public testing_support::EngineFixture {
protected:
    GameStateTest() { engine::Log::ClearHistory(); }
    // The listeners added below hold references to locals of the test body, so none may stay in
    // the static OnPlay once the test is over.
    ~GameStateTest() override { GameController::OnPlay.Clear(); }

    GameController* MakeGame() {
        auto* game = GameObject::Create("GameController")->AddComponent<GameController>();
        game->settingButton = GameObject::Create("settingButton")->AddComponent<engine::Button>();
        game->shopButton = GameObject::Create("shopButton")->AddComponent<engine::Button>();
        game->restartButton = GameObject::Create("restartButton")->AddComponent<engine::Button>();
        game->PanelSkipLevel = GameObject::Create("PanelSkipLevel");
        return game;
    }
    // The state machine's own log lines.
    static std::vector<std::string> StateLines() {
        // Keeping only these two prefixes lets a row compare the whole list exactly, whatever else
        // a transition logs, such as the restart that follows a loss.
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.text.starts_with("Change game state: ") ||
                line.text.starts_with("Recheck game state please: ")) {
                out.push_back(line.text);
            }
        }
        return out;
    }
};

TEST_F(GameStateTest, EachStateGatesTheButtonsLogsAndKeepsOrClearsThePlayListeners) {
    // `stored` differs from `to` where the setter refuses the request: ENDGAME and the undefined
    // value 7 log a "Recheck" line and leave WAITDRAW, the buttons and the listeners as they were.
    struct Row {
        GameState to;
        bool settings, shop, restart;  // interactable afterwards
        const char* log;               // nullptr: no line
        GameState stored;
        bool keepsPlayListeners;
        int failedAttempts;  // from 2
    };
    // Before each row: WAITDRAW, settings on, shop off, restart on, two failed attempts, so
    // that "unchanged" differs from both "enabled" and "disabled".
    const Row rows[] = {
        {GameState::LOADING, true, true, false, nullptr, GameState::LOADING, true, 2},
        {GameState::WAITDRAW, true, true, false, "Change game state: WAITDRAW", GameState::WAITDRAW,
         true, 2},
        {GameState::PLAY, false, false, true, "Change game state: PLAY", GameState::PLAY, true, 2},
        {GameState::WIN, false, false, false, "Change game state: WIN", GameState::WIN, false, 0},
        // A loss restarts at once, which counts the attempt and shows the skip offer.
        {GameState::LOSE, false, false, false, "Change game state: LOSE", GameState::LOSE, false,
         3},
        {GameState::POPUP, true, false, false, "Change game state: POPUP", GameState::POPUP, false,
         2},
        {GameState::ENDGAME, true, false, true, "Recheck game state please: ENDGAME",
         GameState::WAITDRAW, true, 2},
        {static_cast<GameState>(7), true, false, true, "Recheck game state please: 7",
         GameState::WAITDRAW, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(GameStateName(row.to));
        GameController* game = MakeGame();
        // This has to come before the button flags are set, because entering WAITDRAW itself
        // switches settings and shop on and restart off.
        game->SetState(GameState::WAITDRAW);
        game->SetCurrentFailedAttemp(2);
        game->settingButton->interactable = true;
        game->shopButton->interactable = false;
        game->restartButton->interactable = true;
        int heard = 0;
        // Rows such as LOADING keep their listeners, so the previous row's lambda may still be
        // here, pointing at a `heard` that is out of scope.
        GameController::OnPlay.Clear();
        GameController::OnPlay.Add([&heard] { ++heard; });
        // Drops the "Change game state: WAITDRAW" line that the preparation above has just logged.
        engine::Log::ClearHistory();

        game->SetState(row.to);

        EXPECT_EQ(game->settingButton->interactable, row.settings);
        EXPECT_EQ(game->shopButton->interactable, row.shop);
        EXPECT_EQ(game->restartButton->interactable, row.restart);
        EXPECT_EQ(StateLines(),
                  row.log ? std::vector<std::string>{row.log} : std::vector<std::string>{});
        EXPECT_EQ(game->state(), row.stored);
        EXPECT_EQ(GameController::OnPlay.HasListeners(), row.keepsPlayListeners);
        EXPECT_EQ(heard, row.to == GameState::PLAY ? 1 : 0);
        EXPECT_EQ(game->currentFailedAttemp(), row.failedAttempts);
        // The skip offer needs three failed attempts: from 2, only the LOSE row gets there, while
        // WIN falls back to 0.
        EXPECT_EQ(game->PanelSkipLevel->activeSelf(), row.failedAttempts >= 3);

        // The frame lets the destruction take effect before the next row creates another
        // GameController.
        GameObject::Destroy(&game->gameObject());
        Frames(1);
    }
}

TEST_F(GameStateTest, PlayListenersRunWhileTheStateStillReadsWaitDraw) {
    GameController* game = MakeGame();
    game->SetState(GameState::WAITDRAW);
    std::vector<GameState> seen;
    // Two listeners show that the new state is stored only after the whole list has run, not after
    // the first call.
    for (int i = 0; i < 2; ++i) {
        GameController::OnPlay.Add([&seen, game] { seen.push_back(game->state()); });
    }
    game->SetState(GameState::PLAY);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::WAITDRAW, GameState::WAITDRAW}));
    EXPECT_EQ(game->state(), GameState::PLAY);
}

}  // namespace
