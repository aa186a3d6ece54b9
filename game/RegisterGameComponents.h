#pragma once

// Registers every component type that level and template files may name: the engine's own and
// the game's.
void RegisterGameComponents();
