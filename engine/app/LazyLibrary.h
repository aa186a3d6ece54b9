#pragma once

#include <mutex>
#include <string>

namespace engine {

// A shared library opened the first time one of its functions is wanted, not when the program
// starts. The window's libraries (SDL and its companions, librsvg, cairo) come in this way, so a
// headless run, which never draws, plays or rasterises anything, never loads them or the
// hundred libraries they pull in.
//
// A library that cannot be opened, or lacks a function, is an installation fault that the game
// cannot go on without (as when the system's loader finds a library missing at start): one
// error naming the library goes to the log and to standard error, and the program ends with
// exit code 127, the loader's own.
class LazyLibrary {
public:
    // `soname`: the library's name as the system's loader knows it ("libcairo.so.2").
    explicit LazyLibrary(std::string soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of the function `name`, opening the library first if needed. From any thread.
    void* Symbol(const char* name);
    // The same, as a pointer to the function's own type.
    template <class Function>
    Function Resolve(const char* name) {
        return reinterpret_cast<Function>(Symbol(name));
    }

    const std::string& soname() const { return soname_; }
    // Whether the library has been opened (tests, diagnostics).
    bool opened() const;

private:
    [[noreturn]] void Fail(const std::string& why) const;

    const std::string soname_;
    mutable std::mutex mutex_;
    void* handle_ = nullptr;
};

}  // namespace engine
