#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// An append-only file of one JSON document per line, where the local services write what they
// received. Each line is written and flushed at once, so a killed process keeps every line it
// accepted. Safe to call from any thread.
class JsonLinesFile {
public:
    // Opens `path` for appending (creating it). A file that cannot be opened gets one logged
    // error naming it; appends then go nowhere.
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `line` is one serialised JSON document without a line break.
    void Append(const std::string& line);
    // One received call: {"seq": seq, "t": t, ...the fields of `call`}.
    void AppendCall(int64_t seq, double t, const nlohmann::ordered_json& call);
    const std::string& path() const { return path_; }
    bool isOpen() const { return file_ != nullptr; }

private:
    std::string path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace platform
