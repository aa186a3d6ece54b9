/*
 * Writes JSON documents to a file, one per line, from several threads. AppendCall builds a line
 * and hands it to Append, where the mutex keeps the text, its line break and the flush together.
 */
#include "platform/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        engine::Log::Error(path_ + ": cannot be opened for appending (" + std::strerror(errno) +
                           "); what the service receives is not written");
    }
}

// Takes no lock, so the other threads must have finished appending by now.
JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void JsonLinesFile::AppendCall(int64_t seq, double t, const nlohmann::ordered_json& call) {
    nlohmann::ordered_json line;
    line["seq"] = seq;
    line["t"] = t;
    // Insertion order is kept, so seq and t lead the line. A call field named "t" would replace
    // the value set above, in the same place.
    for (const auto& [key, value] : call.items())
        line[key] = value;
    // Indent -1 keeps the document on one line, and invalid UTF-8 is replaced instead of making
    // dump throw.
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace platform
