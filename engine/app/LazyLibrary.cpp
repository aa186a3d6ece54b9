#include "engine/app/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

LazyLibrary::LazyLibrary(std::string soname) : soname_(std::move(soname)) {}

void* LazyLibrary::Symbol(const char* name) {
    void* handle = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!handle_) {
            // Never closed: functions of it may be called until the very end of the program.
            handle_ = ::dlopen(soname_.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (!handle_) {
                const char* why = ::dlerror();
                Fail(why ? why : "cannot be opened");
            }
        }
        handle = handle_;
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (!symbol) {
        const char* why = ::dlerror();
        Fail(std::string("has no function ") + name + (why ? std::string(": ") + why : ""));
    }
    return symbol;
}

bool LazyLibrary::opened() const {
    std::lock_guard lock(mutex_);
    return handle_ != nullptr;
}

void LazyLibrary::Fail(const std::string& why) const {
    const std::string text = "The library " + soname_ + " " + why +
                             "; the game cannot run without it (reinstall the game's package)";
    Log::Error(text);
    std::fprintf(stderr, "plumora: %s\n", text.c_str());
    std::fflush(nullptr);
    // As the system's loader ends a program whose library is missing: no clean-up runs, since
    // the caller is in the middle of work it cannot finish.
    std::_Exit(127);
}

}  // namespace engine
