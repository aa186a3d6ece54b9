#pragma once

#include <optional>
#include <string>

namespace engine {

// Where the saved values, the log and the local services' files live.
class DataDirectory {
public:
    DataDirectory() = delete;

    struct Result {
        // The absolute directory; empty on failure.
        std::string path;
        // Why it could not be used (already logged); empty on success.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // `cliDir` (the --data-dir option) when given, else $XDG_DATA_HOME/plumora when that is an
    // absolute path, else ~/.local/share/plumora. Missing directories are created with mode
    // 0700; existing ones are left as they are.
    static Result Resolve(const std::optional<std::string>& cliDir = std::nullopt);
};

}  // namespace engine
