/*
 * Remembers the installed store and reinstates it on destruction, so nested scopes must end in
 * reverse order.
 */
#include "engine/save/ScopedMemoryPrefs.h"

#include "engine/save/PlayerPrefs.h"

namespace engine {

ScopedMemoryPrefs::ScopedMemoryPrefs() : previous_(PlayerPrefs::Installed()) {
    PlayerPrefs::Install(&store_);
}

ScopedMemoryPrefs::~ScopedMemoryPrefs() {
    PlayerPrefs::Install(previous_);
}

}  // namespace engine
