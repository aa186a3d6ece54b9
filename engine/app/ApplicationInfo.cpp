#include "engine/app/ApplicationInfo.h"

#ifndef PLUMORA_VERSION
#error "the build defines PLUMORA_VERSION (the project version)"
#endif

// The one place the package identifier is written down; a build for another store passes its
// own through the compile definition.
#ifndef PLUMORA_APP_IDENTIFIER
#define PLUMORA_APP_IDENTIFIER "com.plumora.game"
#endif

namespace engine {

ApplicationInfo ApplicationInfo::FromBuild() {
    return {PLUMORA_VERSION, PLUMORA_APP_IDENTIFIER};
}

}  // namespace engine
