#pragma once

class HeadlessDriver;

// Queries about the level on screen, for level checks: {"cmd":"query","what":"level_bounds"}
// answers the camera's view and the world bounds of every piece of the current level.
void AddLevelDriverQueries(HeadlessDriver& driver);
