#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A fresh directory under the system's temporary folder, removed with everything in it; its
// path is empty when it could not be made.
class TempDataDir {
public:
    TempDataDir() {
        std::error_code ec;
        std::string name =
            (std::filesystem::temp_directory_path(ec) / "plumora-tools-XXXXXX").string();
        if (!ec && mkdtemp(name.data())) path_ = name;
    }
    ~TempDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
