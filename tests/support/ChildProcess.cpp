/*
 * Starts helper programs with fork and exec, then polls, stops and reaps them through waitpid; it
 * also runs shell commands. Within is the shared polling loop: WaitForExit is built on it, and
 * StopProcess on WaitForExit. No state is kept here, so the caller holds the pid, and a wait that
 * sees the process end uses it up.
 */
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testing_support {

using Clock = std::chrono::steady_clock;

pid_t StartProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log) {
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    // A test stopped by force (a timeout) takes what it started with it: a game left running
    // would spend the machine on the tests after it, and an X server would keep its display.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent id reveals that.
    if (getppid() != parent) _exit(127);
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    if (FILE* f = std::fopen(log.c_str(), "w")) {
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Returns only on failure, so 127 as an exit status tells the caller that the program never
    // ran.
    execvp(argv[0], argv.data());
    _exit(127);
}

int WaitForExit(pid_t pid, double seconds) {
    int status = -1;
    const bool ended =
        Within(seconds, [&] { return pid > 0 && waitpid(pid, &status, WNOHANG) == pid; });
    // A clean exit gives 0, so callers must compare with -1 rather than test for truth.
    return ended ? status : -1;
}

void StopProcess(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitForExit(pid, 5) != -1) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool ProcessAlive(pid_t pid) {
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool Within(double seconds, const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check after the deadline: a condition that came true during the final sleep still
    // counts, and zero seconds still tests once.
    return done();
}

}  // namespace testing_support
