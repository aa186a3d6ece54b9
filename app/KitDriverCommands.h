#pragma once

class GameApp;
class HeadlessDriver;

// Adds the commands that drive the service kit's scene (more fingers than the primary pointer,
// the loading conditions, the collapsible banner, the permission answer) and its "kit" query.
void AddKitDriverCommands(HeadlessDriver& driver, GameApp& app);
