#pragma once

#include <ostream>
#include <string>

class GameApp;

// How much a level forgives: its recorded solution is replayed `variants` times, each time
// moved, turned and stretched by small random amounts (the same ones on every run), and the
// share of those replays that still win is reported per level, with how well the car held the
// road on the solution itself. Prints a table to `out`; returns the process exit code (1 when
// a level's own solution no longer wins or cannot be read).
int RunLevelForgiveness(GameApp& app, int variants, const std::string& solutionDir,
                        std::ostream& out);
