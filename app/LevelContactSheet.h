#pragma once

#include <ostream>
#include <string>

class GameApp;

// Every shipped level as the player first sees it, waiting for the line: one screenshot per
// level in `dir` (level-N.png, bonus-B.png) and index.png with all of them in a grid, normal
// levels in order and then the bonus levels. Returns the process exit code.
int RunLevelContactSheet(GameApp& app, const std::string& dir, std::ostream& out);
