#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/support/ChildProcess.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// Numbers from 200 up, well clear of the low ones people start servers on by hand; where a test
// begins among them follows its process id, so tests running together seldom even ask for the
// same one. Every one is tried before giving up: a taken one costs a failed link.
constexpr int kFirstNumber = 200;
constexpr int kNumbers = 540;
// Xvfb is ready in a tenth of a second on a quiet machine; a loaded one can take far longer.
constexpr double kReadySeconds = 60;

// A new file in /tmp holding `pid` as X servers write theirs in a lock file (ten columns and a
// newline); its path, or "" when it cannot be made.
std::string PidFile(int n, pid_t pid) {
    std::string path = "/tmp/.tX" + std::to_string(n) + "-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return "";
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    const bool written = write(fd, text, length) == length && fchmod(fd, 0444) == 0;
    close(fd);
    if (written) return path;
    unlink(path.c_str());
    return "";
}

// Takes display `n`'s lock for `pid`: linking refuses a name that exists, so of everyone
// asking at once exactly one has it. A lock left by a server that is gone is left alone too;
// another number will do.
bool TakeLock(int n, pid_t pid) {
    const std::string temp = PidFile(n, pid);
    if (temp.empty()) return false;
    const bool taken = link(temp.c_str(), VirtualDisplay::LockPath(n).c_str()) == 0;
    unlink(temp.c_str());
    return taken;
}

// Puts `pid` in a lock already held, in one step (X tools read the server's own id there).
void RewriteLock(int n, pid_t pid) {
    const std::string temp = PidFile(n, pid);
    if (!temp.empty() && rename(temp.c_str(), VirtualDisplay::LockPath(n).c_str()) != 0)
        unlink(temp.c_str());
}

pid_t LockHolder(int n) {
    std::ifstream in(VirtualDisplay::LockPath(n));
    long pid = -1;
    in >> pid;
    return in ? static_cast<pid_t>(pid) : -1;
}

// What the server writes on `fd` up to its newline or its end, until `seconds` have passed;
// `ended` tells whether it closed the pipe.
std::string ReadLine(int fd, double seconds, bool& ended) {
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    std::string text;
    ended = false;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[64];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

std::string VirtualDisplay::LockPath(int n) {
    return "/tmp/.X" + std::to_string(n) + "-lock";
}

std::string VirtualDisplay::SocketPath(int n) {
    return "/tmp/.X11-unix/X" + std::to_string(n);
}

int VirtualDisplay::FirstChoice() {
    return kFirstNumber + static_cast<int>(getpid() % kNumbers);
}

VirtualDisplay::VirtualDisplay(const std::string& log, const std::string& screen) {
    for (int i = 0; i < kNumbers; ++i) {
        switch (
            StartOn(kFirstNumber + (FirstChoice() - kFirstNumber + i) % kNumbers, log, screen)) {
            case Outcome::Serving:
                return;
            case Outcome::Taken:
                continue;
            case Outcome::Failed:
                return;
        }
    }
    std::ifstream said(log);
    std::string last, line;
    while (std::getline(said, line))
        if (!line.empty()) last = line;
    why_ = "no display number from " + std::to_string(kFirstNumber) + " was free" +
           (last.empty() ? "" : "; the last Xvfb said: " + last);
}

VirtualDisplay::~VirtualDisplay() {
    GiveBack();
}

bool VirtualDisplay::alive() const {
    return ProcessAlive(pid_);
}

VirtualDisplay::Outcome VirtualDisplay::StartOn(int n, const std::string& log,
                                                const std::string& screen) {
    if (!TakeLock(n, getpid())) return Outcome::Taken;
    number_ = n;
    locked_ = true;
    // A socket there without a lock: a server started without one, or what a killed one left.
    if (access(SocketPath(n).c_str(), F_OK) == 0) {
        GiveBack();
        return Outcome::Taken;
    }
    // The server writes its display number on this pipe once it serves clients. Only the
    // server gets the writing end: it stays out of every process started later (the game).
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        why_ = std::string("no pipe: ") + std::strerror(errno);
        GiveBack();
        return Outcome::Failed;
    }
    fcntl(ends[1], F_SETFD, 0);
    // With -displayfd the server leaves the lock to whoever started it: this one holds it.
    pid_ = StartProcess({"Xvfb", name(), "-screen", "0", screen, "-nolisten", "tcp", "-displayfd",
                         std::to_string(ends[1])},
                        {}, log);
    close(ends[1]);
    bool ended = false;
    const std::string said = ReadLine(ends[0], kReadySeconds, ended);
    close(ends[0]);
    if (said == std::to_string(n) + "\n") {
        serving_ = true;
        RewriteLock(n, pid_);
        return Outcome::Serving;
    }
    if (!ended) {
        why_ = "Xvfb on " + name() + " was not serving after " +
               std::to_string(static_cast<int>(kReadySeconds)) + " s";
        GiveBack();
        return Outcome::Failed;
    }
    const int status = WaitForExit(pid_, 5);
    if (status != -1) pid_ = -1;  // reaped: its number may belong to another process soon
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        why_ = "Xvfb cannot be run";
        GiveBack();
        return Outcome::Failed;
    }
    // It ended without serving: another server, one without a lock, listens on this number.
    GiveBack();
    return Outcome::Taken;
}

void VirtualDisplay::GiveBack() {
    StopProcess(pid_);
    if (locked_) {
        // A server stopped by force leaves its socket behind; the lock is still this one's, so
        // nobody else can have made one there since.
        const pid_t holder = LockHolder(number_);
        if (holder == getpid() || (pid_ > 0 && holder == pid_)) {
            if (serving_) unlink(SocketPath(number_).c_str());
            unlink(LockPath(number_).c_str());
        }
    }
    pid_ = -1;
    locked_ = false;
    serving_ = false;
}

}  // namespace testing_support
