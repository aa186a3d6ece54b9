#pragma once

#include <string>

#include "ads/BannerPosition.h"

namespace engine {
class FieldReader;
}

// A banner or MREC position written by its name ("Bottom", "TopLeft", ...) in a data file;
// `def` when absent, and, with one logged error naming the file and field, when unknown.
BannerPosition ReadBannerPosition(const engine::FieldReader& fields, const std::string& field,
                                  BannerPosition def);
