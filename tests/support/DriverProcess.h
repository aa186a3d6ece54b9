#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// The game's executable in headless mode, talked to over pipes: one JSON command per line in,
// one answer per line out.
class DriverProcess {
public:
    // Starts build/plumora --headless with these extra arguments.
    explicit DriverProcess(const std::string& dataDir, std::vector<std::string> extraArgs = {});
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one raw line and returns the answer line parsed (a null json when none came).
    nlohmann::json SendLine(const std::string& line);
    nlohmann::json Send(const nlohmann::json& command) { return SendLine(command.dump()); }
    // Closes stdin and waits; returns the exit status as from waitpid.
    int Wait();

private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace testing_support
