#pragma once

// Makes the scenery effects available to scene and template files under their class names:
// the car shine and the scrolling background.
void RegisterSceneryComponents();
