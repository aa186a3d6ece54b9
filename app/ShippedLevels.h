#pragma once

#include <string>
#include <vector>

// A level of the catalogue, how the driver reaches it and the stroke recorded as its solution
// (tests/levels/solutions), for the level tools and checks.
struct ShippedLevel {
    std::string key;   // "level-N" or "bonus-B", the name of its prefab and solution files
    std::string file;  // the prefab, under assets/
    bool bonus = false;
    int number = 0;  // the normal level, or the bonus level's own number

    // Bonus level B is the one set up while the current level is B x 10.
    int loadLevel() const { return bonus ? number * 10 : number; }
};

struct LevelStroke {
    std::vector<std::pair<float, float>> points;  // world units
    double seconds = 0.5;
};

// The levels of assets/catalogue.json, normal levels in order and then the bonus levels; empty
// with `error` set when the catalogue cannot be read.
std::vector<ShippedLevel> ReadShippedLevels(const std::string& assetDir, std::string& error);

// The folder of the recorded solutions in the source tree beside the assets.
std::string DefaultSolutionDir(const std::string& assetDir);

// The solution of `level` from `dir`; false with `error` naming the file and field.
bool ReadLevelSolution(const std::string& dir, const ShippedLevel& level, LevelStroke& out,
                       std::string& error);
