/*
 * Maps a StoredKind to a fixed literal; values outside the enum give "int".
 */
#include "engine/save/StoredValue.h"

namespace engine {

const char* StoredKindName(StoredKind kind) {
    switch (kind) {
        case StoredKind::Int:
            return "int";
        case StoredKind::String:
            return "string";
    }
    return "int";
}

}  // namespace engine
