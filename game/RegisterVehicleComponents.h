#pragma once

// Makes the line and vehicle components (the line drawing controller and its lines, cars,
// spawn points, roof checks) available to data prefabs under their class names.
void RegisterVehicleComponents();
