#include "app/HeadlessDriver.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"

using nlohmann::json;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Longest stretch one command may simulate; keeps a typo from hanging a test run.
constexpr double kMaxSeconds = 24 * 3600.0;

bool ReadNumber(const json& request, const char* field, double& out, std::string& error) {
    auto it = request.find(field);
    if (it == request.end() || !it->is_number()) {
        error = std::string("\"") + field + "\" must be a number";
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out)) {
        error = std::string("\"") + field + "\" must be finite";
        return false;
    }
    return true;
}

}  // namespace

HeadlessDriver::HeadlessDriver(GameApp& app) : app_(app) {
    AddBuiltins();
}

void HeadlessDriver::AddCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void HeadlessDriver::AddQuery(const std::string& what, Command query) {
    queries_[what] = std::move(query);
}

void HeadlessDriver::Frames(long long n) {
    for (long long i = 0; i < n && !quit_; ++i)
        app_.Frame(static_cast<float>(kFrameSeconds));
}

void HeadlessDriver::AddBuiltins() {
    AddCommand("frames", [this](const json& req, json&, std::string& error) {
        auto it = req.find("n");
        if (it == req.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > static_cast<long long>(kMaxSeconds * 60)) {
            error = "\"n\" must be a whole number of frames from 0 to 5184000";
            return false;
        }
        Frames(it->get<long long>());
        return true;
    });
    AddCommand("advance", [this](const json& req, json&, std::string& error) {
        double seconds = 0;
        if (!ReadNumber(req, "seconds", seconds, error)) return false;
        if (seconds < 0 || seconds > kMaxSeconds) {
            error = "\"seconds\" must be from 0 to 86400";
            return false;
        }
        Frames(static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-9)));
        return true;
    });
    AddCommand("query", [this](const json& req, json& answer, std::string& error) {
        auto it = req.find("what");
        if (it == req.end() || !it->is_string()) {
            error = "\"what\" must be a string";
            return false;
        }
        auto query = queries_.find(it->get<std::string>());
        if (query == queries_.end()) {
            error = "unknown query: " + it->get<std::string>();
            return false;
        }
        return query->second(req, answer, error);
    });
    AddCommand("quit", [this](const json&, json&, std::string&) {
        quit_ = true;
        return true;
    });
    AddCommand("kill", [](const json&, json&, std::string&) {
        // As a crash would: no destructors, no flushing, nothing.
        ::kill(::getpid(), SIGKILL);
        return true;
    });

    AddQuery("prefs", [](const json&, json& answer, std::string&) {
        json prefs = json::object();
        for (const auto& v : engine::PlayerPrefs::All()) {
            if (v.kind == engine::StoredKind::Int) {
                prefs[v.key] = v.intValue;
            } else {
                prefs[v.key] = v.stringValue;
            }
        }
        answer["prefs"] = std::move(prefs);
        return true;
    });
    AddQuery("log", [](const json&, json& answer, std::string&) {
        json lines = json::array();
        for (const auto& line : engine::Log::History()) {
            lines.push_back({{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
        }
        answer["log"] = std::move(lines);
        return true;
    });
}

std::string HeadlessDriver::Handle(const std::string& line) {
    std::string error;
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) {
        error = "malformed JSON line";
    } else if (!request.is_object()) {
        error = "a command must be a JSON object";
    } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
        error = "\"cmd\" must be a string";
    } else {
        auto command = commands_.find(request["cmd"].get<std::string>());
        if (command == commands_.end()) {
            error = "unknown command: " + request["cmd"].get<std::string>();
        } else {
            json fields = json::object();
            if (command->second(request, fields, error)) {
                nlohmann::ordered_json ordered;
                ordered["ok"] = true;
                for (auto& [key, value] : fields.items())
                    ordered[key] = value;
                return ordered.dump(-1, ' ', false, json::error_handler_t::replace);
            }
        }
    }
    nlohmann::ordered_json failure;
    failure["ok"] = false;
    failure["error"] = error;
    return failure.dump(-1, ' ', false, json::error_handler_t::replace);
}

int HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n';
        out.flush();
    }
    return 0;
}
