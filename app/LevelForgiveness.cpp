/*
 * Measures how robust each level's recorded stroke is by playing it once as recorded and then
 * repeatedly with slight distortions. The levels come from the catalogue and each stroke from the
 * solution folder. One LevelPlayer makes all the attempts in the same running game, so a level has
 * to be loaded again before each stroke. Rows go to the output stream as levels finish, while
 * complaints go to stderr.
 */
#include "app/LevelForgiveness.h"
#include "engine/app/AssetDirectory.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include <iostream>
#include "app/GameApp.h"
#include "app/LevelPlayer.h"
#include "app/ShippedLevels.h"
#include "engine/core/Log.h"

namespace {

void Complain(const std::string& text) {
    std::cerr << "plumora: " << text << "\n";
}

// How far a hand may stray from the recorded stroke: a shift in metres, a turn in degrees
// and a stretch as a share of its size, each drawn evenly from -limit..limit.
constexpr double kShift = 0.2;
constexpr double kTurnDegrees = 5.0;
constexpr double kStretch = 0.08;
constexpr uint32_t kSeed = 20261225;
constexpr double kPlaySeconds = 15.0;

// A number in -1..1 from the generator; written out so every library gives the same ones.
double Spread(std::mt19937& rng) {
    // The generator yields 0 to 4294967295, so the division gives 0 to 2 and the result runs from
    // -1 to 1, both ends included.
    return rng() / 2147483647.5 - 1.0;
}

// Turns and stretches about the mean of the points, so neither shifts the stroke as a whole. The
// mean needs at least one point; ReadLevelSolution refuses fewer than two.
LevelStroke Varied(const LevelStroke& stroke, std::mt19937& rng) {
    // The order of the four draws is part of the result: swapping them changes the variants for
    // the same seed.
    double dx = Spread(rng) * kShift, dy = Spread(rng) * kShift;
    double turn = Spread(rng) * kTurnDegrees * M_PI / 180.0;
    double stretch = 1.0 + Spread(rng) * kStretch;
    double cx = 0, cy = 0;
    for (auto [x, y] : stroke.points) {
        cx += x;
        cy += y;
    }
    cx /= stroke.points.size();
    cy /= stroke.points.size();
    LevelStroke varied = stroke;
    double c = std::cos(turn), s = std::sin(turn);
    for (auto& [x, y] : varied.points) {
        // Both offsets are taken before x is overwritten, since the new y depends on the old x.
        // With centre (1, 0), no turn, stretch 1.05 and dx 0.1, the point (2, 0) moves to x = 1 +
        // 0.1 + 1.05 = 2.15.
        double px = (x - cx) * stretch, py = (y - cy) * stretch;
        x = static_cast<float>(cx + dx + px * c - py * s);
        y = static_cast<float>(cy + dy + px * s + py * c);
    }
    return varied;
}

// A zero whole gives 100, so a run with no counted wheel steps prints 100.0% contact.
double Share(int64_t part, int64_t whole) {
    return whole ? 100.0 * part / whole : 100.0;
}

}  // namespace

int RunLevelForgiveness(GameApp& app, int variants, const std::string& solutionDir,
                        std::ostream& out) {
    std::string error;
    std::vector<ShippedLevel> levels = ReadShippedLevels(engine::AssetDirectory(), error);
    // The game's own log would bury the table.
    engine::Log::SetEchoToStderr(false);
    LevelPlayer player(app);
    // An empty list skips Start, which keeps the catalogue's own error for the message.
    if (levels.empty() || !player.Start(error)) {
        Complain("forgiveness: " + error);
        return 1;
    }
    int failures = 0;
    char line[256];
    out << "| level | solution | wins of " << variants
        << " varied | forgiveness | both wheels down | front down | back down |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const ShippedLevel& level : levels) {
        LevelStroke solution;
        if (!ReadLevelSolution(solutionDir, level, solution, error)) {
            Complain("forgiveness: " + error);
            ++failures;
            continue;
        }
        if (!player.Load(level, error)) {
            Complain("forgiveness: " + error);
            ++failures;
            continue;
        }
        LevelPlayer::Outcome own = player.Play(solution, kPlaySeconds);
        if (!own.won) ++failures;
        // Seeding again here keeps a level's variants the same whichever levels ran before it.
        std::mt19937 rng(kSeed);
        int wins = 0;
        for (int i = 0; i < variants; ++i) {
            LevelStroke varied = Varied(solution, rng);
            if (!player.Load(level, error)) {
                Complain("forgiveness: " + error);
                break;
            }
            wins += player.Play(varied, kPlaySeconds).won;
        }
        // Play copied these counts out of the meter, so the varied replays have not changed them.
        const WheelContactMeter::Counts& w = own.wheels;
        std::snprintf(line, sizeof line,
                      "| %s | %s in %.1f s | %d | %.0f%% | %.1f%% | %.1f%% | %.1f%% |\n",
                      level.key.c_str(), own.won ? "wins" : "LOSES", own.seconds, wins,
                      Share(wins, variants), Share(w.bothTouching, w.steps),
                      Share(w.frontTouching, w.steps), Share(w.backTouching, w.steps));
        out << line;
        out.flush();
    }
    // Lost variants lower the percentage but do not affect the exit code.
    return failures ? 1 : 0;
}
