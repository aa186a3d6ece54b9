#pragma once

class GameApp;
class HeadlessDriver;

// Adds the commands that play the game (input, waiting for states and objects, the network,
// levels, screenshots, the local services) and the game's queries to the driver.
void AddGameDriverCommands(HeadlessDriver& driver, GameApp& app);
