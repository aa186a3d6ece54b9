#pragma once

class GameApp;
class HeadlessDriver;

// Runs frames until the loading screen has handed over to the game (or a minute of virtual
// time has passed): a level jump is made from the game screen, as the developer test panel
// can only be reached once loading is over.
void FinishStartUp(HeadlessDriver& driver);

// Adds the queries and commands of the start-up and store services (loading screen, reminders,
// store prompts) to the driver.
void AddStartUpDriverCommands(HeadlessDriver& driver, GameApp& app);
