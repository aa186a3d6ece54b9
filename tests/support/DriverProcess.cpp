/*
 * Runs the game as a child process with its standard input and output on two pipes, and trades one
 * line for one line with it. SendLine blocks until a whole answer has arrived and keeps surplus
 * bytes for the next call. The child is reaped either by Wait, which hands its status to the
 * caller, or by Quit from the destructor, which judges the status itself. Both set pid_ to -1, so
 * a test that has called Wait gets no second shutdown.
 */
#include "tests/support/DriverProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace testing_support {

DriverProcess::DriverProcess(const std::string& dataDir, std::vector<std::string> extraArgs,
                             const std::string& binary) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args = {binary, "--headless", "--data-dir", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        if (!std::getenv("PLUMORA_TEST_LOG")) dup2(devnull, 2);
        close(in[0]);
        // The child must not keep a copy of the writing end of its own input, or it would never
        // see end of file when the parent closes its side.
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    // With this copy gone the child's end is the one that counts, so a read here reports end of
    // file once the child exits.
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Writing to a child that has exited now returns an error instead of ending the whole test
    // process.
    signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) Quit();
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

void DriverProcess::Quit() {
    const std::string quit = "{\"cmd\":\"quit\"}\n";
    if (toChild_ >= 0) {
        // A child that is gone already cannot read it; its status tells why below.
        (void)!write(toChild_, quit.data(), quit.size());
        close(toChild_);
        toChild_ = -1;
    }
    // The child's end of the answer pipe closes when it exits: wait for that, reading off
    // whatever it still answers, but no longer than the grace period.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
    bool closed = fromChild_ < 0;
    while (!closed) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        pollfd answers{.fd = fromChild_, .events = POLLIN, .revents = 0};
        // A timeout or an interrupted poll goes round again to the deadline check, which ends the
        // loop.
        if (poll(&answers, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[4096];
        closed = read(fromChild_, chunk, sizeof chunk) <= 0;
    }
    int status = 0;
    if (!closed && waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        ADD_FAILURE() << "the game did not end within " << kGraceMilliseconds
                      << " ms of \"quit\" and was killed";
    } else {
        // After a closed pipe this blocks until the child has exited. If the check above already
        // reaped it, this call fails and leaves the status that check stored.
        waitpid(pid_, &status, 0);
        const bool killedOnPurpose =
            killSent_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killedOnPurpose && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ADD_FAILURE() << "the game did not exit cleanly: "
                          << (WIFSIGNALED(status)
                                  ? "signal " + std::to_string(WTERMSIG(status))
                                  : "exit code " + std::to_string(WEXITSTATUS(status)));
        }
    }
    pid_ = -1;
}

nlohmann::json DriverProcess::SendLine(const std::string& line) {
    // Parsing without exceptions lets a malformed line through: it is no object, so killSent_
    // stays as it is and the raw text is still sent.
    nlohmann::json sent = nlohmann::json::parse(line, nullptr, false);
    if (sent.is_object() && sent.value("cmd", nlohmann::json()) == "kill") killSent_ = true;
    std::string data = line + "\n";
    if (write(toChild_, data.data(), data.size()) != static_cast<ssize_t>(data.size())) return {};
    for (;;) {
        // The buffer is searched before reading, so an answer that came along with an earlier one
        // is returned without blocking.
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return nlohmann::json::parse(answer, nullptr, false);
        }
        char chunk[4096];
        ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int DriverProcess::Wait() {
    // Closing the pipe gives the game end of input; no "quit" is sent, and the wait below has no
    // time limit.
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

}  // namespace testing_support
