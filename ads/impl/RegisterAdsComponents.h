#pragma once

// Makes the ads layer's scene components available to data files under their class names.
void RegisterAdsComponents();
