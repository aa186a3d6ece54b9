#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// The game's executable in headless mode, talked to over pipes: one JSON command per line in,
// one answer per line out. Going out of scope ends the game as a player's quit does ("quit",
// then a few seconds' grace for its orderly exit), so that what the game does at exit runs in
// every test; an exit that is not clean, or one that needs the kill after the grace, fails the
// test. Only a test that sends "kill" ends it as a crash would.
class DriverProcess {
public:
    // Starts build/plumora (or `binary`, a copy installed elsewhere) --headless with these extra
    // arguments.
    explicit DriverProcess(const std::string& dataDir, std::vector<std::string> extraArgs = {},
                           const std::string& binary = PLUMORA_BINARY);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one raw line and returns the answer line parsed (a null json when none came).
    nlohmann::json SendLine(const std::string& line);
    nlohmann::json Send(const nlohmann::json& command) { return SendLine(command.dump()); }
    // Closes stdin and waits; returns the exit status as from waitpid.
    int Wait();
    // The game's process id (what it maps can be read in /proc/<pid>/maps).
    int pid() const { return pid_; }

    // How long the orderly exit may take once asked for.
    static constexpr int kGraceMilliseconds = 20000;

private:
    // Sends "quit", closes stdin and waits out the grace period; kills what is left.
    void Quit();

    int pid_ = -1;
    bool killSent_ = false;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace testing_support
