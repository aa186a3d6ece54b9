#pragma once

// Makes the level kit available to level and template files: the goal, the hazards, the
// pressure button and the stick figure, each under its class name.
void RegisterHazardComponents();
