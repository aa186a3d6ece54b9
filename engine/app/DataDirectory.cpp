/*
 * Chooses the data directory, makes it absolute, creates what is missing and checks that it can be
 * written to. The steps run in that order and stop at the first failure, which Fail logs and
 * returns as a Result with an empty path.
 */
#include "engine/app/DataDirectory.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string HomeDirectory() {
    // A relative or missing HOME is passed over for the user's entry in the password database,
    // which must also be absolute.
    if (const char* home = getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Creates each missing directory of `dir` with mode 0700; empty on success, else the reason.
std::string CreateWithParents(const fs::path& dir) {
    fs::path partial;
    // For /home/u/.local this tries "/", "/home", "/home/u" and then the whole path, so each
    // parent exists before its child is made.
    for (const fs::path& part : dir) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) continue;
        // Saved at once, because the stat below may overwrite errno.
        int error = errno;
        struct stat info {};
        // An existing directory is the normal case for the upper levels. stat follows symbolic
        // links, so a link to a directory is accepted too.
        if (error == EEXIST && stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        if (error == EEXIST) return partial.string() + " exists and is not a directory";
        return partial.string() + ": " + std::strerror(error);
    }
    // A directory that was already there may belong to someone else; creating files in it needs
    // both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) return "it is not writable";
    return {};
}

DataDirectory::Result Fail(const std::string& message) {
    Log::Error("data directory: " + message);
    return {{}, message};
}

}  // namespace

DataDirectory::Result DataDirectory::Resolve(const std::optional<std::string>& cliDir) {
    fs::path dir;
    if (cliDir && !cliDir->empty()) {
        dir = *cliDir;
    } else {
        const char* xdg = getenv("XDG_DATA_HOME");
        // An empty value counts as unset and gives no warning; only a relative one does.
        if (xdg && xdg[0] != '\0' && xdg[0] != '/')
            Log::Warning(std::string("data directory: XDG_DATA_HOME is not an absolute path, "
                                     "ignored: ") +
                         xdg);
        if (xdg && xdg[0] == '/') {
            dir = fs::path(xdg) / "plumora";
        } else {
            std::string home = HomeDirectory();
            if (home.empty()) return Fail("no home directory (HOME is not set)");
            dir = fs::path(home) / ".local" / "share" / "plumora";
        }
    }
    std::error_code ec;
    // A relative --data-dir is fixed against the current directory here, so a later change of
    // directory does not move the data.
    fs::path absolute = fs::absolute(dir, ec);
    if (ec) return Fail("cannot use " + dir.string() + ": " + ec.message());
    absolute = absolute.lexically_normal();
    if (absolute.has_filename() == false && absolute.has_parent_path())
        absolute = absolute.parent_path();  // "dir/" -> "dir"
    if (std::string why = CreateWithParents(absolute); !why.empty())
        return Fail("cannot create " + absolute.string() + ": " + why);
    return {absolute.string(), {}};
}

}  // namespace engine
