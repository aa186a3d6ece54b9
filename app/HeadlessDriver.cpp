/*
 * Runs the game from JSON lines and answers each command with one JSON line. Run reads a line and
 * passes it to Handle, which turns exceptions into failed answers around Answer; Answer parses,
 * looks the name up in commands_ and calls the handler, and "query" goes on from there to
 * queries_. Game time passes only through Frames, in steps of a fixed length. The quit_ flag is
 * shared by the "quit" command, Run and Frames: once it is set, no further line is read and no
 * further frame runs.
 */
#include "app/HeadlessDriver.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "app/GameApp.h"
#include "engine/assets/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"

using nlohmann::json;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxSeconds = HeadlessDriver::kMaxCommandSeconds;
// Works out as 600 * 60 = 36000, the same number of frames that "advance" reaches with its longest
// time, so neither command can outrun the other.
constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds * 60);

// On failure `error` names the field and the handler should return false at once; `out` may
// already hold the infinite or NaN value by then.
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

// Parses a command, refusing values nested deeper than HeadlessDriver::kMaxNesting before they
// are built.
json ParseCommand(const std::string& line, std::string& error) {
    json request;
    // Only the parser's syntax message is replaced by a shorter one. Its other refusals, such as
    // too much nesting, keep their own text.
    if (!engine::BoundedJson::Parse(line, HeadlessDriver::kMaxNesting, request, error) &&
        error.rfind("not valid JSON", 0) == 0) {
        error = "malformed JSON line";
    }
    return request;
}

// Reads up to the next line break. A line longer than `max` bytes is read to its end but kept
// only in part, and `tooLong` is set. False at the end of the input with nothing read.
bool ReadLine(std::istream& in, std::string& line, size_t max, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reading goes straight to the stream buffer, which does not touch the stream's state, so the
    // end of input has to be recorded by hand below.
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line break still counts as a line; only an end with nothing
            // before it stops the caller.
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Bytes past the limit are consumed but not stored, so memory stays bounded and the next
        // call starts at the next command, not in the middle of this one.
        if (line.size() < max) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
}

// The ordered type keeps "ok" in front. Invalid UTF-8 in the message is replaced instead of
// throwing, which matters because Handle calls this from its catch blocks, where a new exception
// would escape.
std::string Failure(const std::string& error) {
    nlohmann::ordered_json failure;
    failure["ok"] = false;
    failure["error"] = error;
    return failure.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

HeadlessDriver::HeadlessDriver(GameApp& app) : app_(app) {
    AddBuiltins();
}

void HeadlessDriver::AddCommand(const std::string& name, Command command) {
    // A name that is already registered gets the new handler, so a later call can replace a
    // built-in.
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
        // JSON integers come as signed or unsigned, and each is compared in its own type: an
        // unsigned value above the signed range would turn negative if it were read as long long.
        // A missing field, 2.5 and -1 are all refused.
        const bool inRange =
            it != req.end() && it->is_number_integer() &&
            (it->is_number_unsigned()
                 ? it->get<unsigned long long>() <= static_cast<unsigned long long>(kMaxFrames)
                 : it->get<long long>() >= 0 && it->get<long long>() <= kMaxFrames);
        if (!inRange) {
            error =
                "\"n\" must be a whole number of frames from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        Frames(it->get<long long>());
        return true;
    });
    AddCommand("advance", [this](const json& req, json&, std::string& error) {
        double seconds = 0;
        if (!ReadNumber(req, "seconds", seconds, error)) return false;
        if (seconds < 0 || seconds > kMaxSeconds) {
            error = "\"seconds\" must be from 0 to " + std::to_string(int(kMaxSeconds));
            return false;
        }
        // Rounds up to whole frames: 0.02 s is 1.2 frames and runs 2. Taking off 1e-9 first keeps
        // a quotient that rounding left just above a whole number from costing one frame more; 0
        // seconds still gives 0 frames.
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
        // The query gets the whole request, so it can read fields of its own beside "what".
        return query->second(req, answer, error);
    });
    AddCommand("quit", [this](const json&, json&, std::string&) {
        // Only sets the flag, so this command is still answered before Run sees it and stops.
        quit_ = true;
        return true;
    });
    // The process ends inside this handler, so the caller gets no answer line, only the end of the
    // output.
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
        answer["logDropped"] = engine::Log::HistoryDropped();
        return true;
    });
}

std::string HeadlessDriver::Handle(const std::string& line) {
    // A command that trips over a value of a type it did not expect still answers, and the
    // process goes on: only "quit" and "kill" end it.
    try {
        return Answer(line);
    } catch (const json::exception& e) {
        // json::exception derives from std::exception, so this handler has to stand before the
        // general one to be reached.
        return Failure(std::string("a field has a value of the wrong type or range (") + e.what() +
                       ")");
    } catch (const std::exception& e) {
        return Failure(std::string("the command failed: ") + e.what());
    }
}

std::string HeadlessDriver::Answer(const std::string& line) {
    std::string error;
    json request = ParseCommand(line, error);
    if (request.is_discarded()) {
        // The parse said why.
    } else if (!request.is_object()) {
        error = "a command must be a JSON object";
    } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
        error = "\"cmd\" must be a string";
    } else {
        auto command = commands_.find(request["cmd"].get<std::string>());
        if (command == commands_.end()) {
            error = "unknown command: " + request["cmd"].get<std::string>();
        } else {
            // The handler fills an object of its own, so whatever it wrote before failing is
            // dropped and a failed answer holds just "ok" and "error".
            json fields = json::object();
            if (command->second(request, fields, error)) {
                nlohmann::ordered_json ordered;
                ordered["ok"] = true;
                // Copied after "ok" to keep that first. A handler must not use "ok" as a field
                // name, since it would overwrite the one set here.
                for (auto& [key, value] : fields.items())
                    ordered[key] = value;
                return ordered.dump(-1, ' ', false, json::error_handler_t::replace);
            }
        }
    }
    // Reached by every refusal above and by a handler that returned false; `error` holds the
    // reason in each case.
    return Failure(error);
}

int HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    // quit_ is tested before reading, otherwise the loop would wait for one more line after
    // "quit".
    while (!quit_ && ReadLine(in, line, kMaxLineBytes, tooLong)) {
        if (tooLong) {
            out << Failure("a command line must be at most " + std::to_string(kMaxLineBytes) +
                           " bytes")
                << '\n';
        } else if (line.find_first_not_of(" \t\r") == std::string::npos) {
            // Blank lines get no answer at all, so a caller that counts answers must not count
            // them. The "\r" covers lines that end in CRLF.
            continue;
        } else {
            out << Handle(line) << '\n';
        }
        // A caller on a pipe may wait for this answer before it sends the next command; left in
        // the buffer, it would stall both sides.
        out.flush();
    }
    return 0;
}
