#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Programs a test starts beside itself (the game in its window, an X server), in a process
// group of their own, with their output in a file; they end with the test, however it ends.

// Starts `args` with `env` ("NAME=value") added to the environment; its standard output and
// error go to the file `log`. Returns the process id.
pid_t StartProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log);

// Ends a process started above: asked first (SIGTERM), made to (SIGKILL) after five seconds.
void StopProcess(pid_t pid);

// Whether it still runs (a finished one is reaped, so ask once it may have ended).
bool ProcessAlive(pid_t pid);

// Waits up to `seconds` for the process to end; its status as from waitpid, or -1 when it
// still runs.
int WaitForExit(pid_t pid, double seconds);

// What a shell command prints on its standard output (empty when it cannot run).
std::string CommandOutput(const std::string& command);

// Whether `tool` is a command on the PATH.
bool HaveTool(const std::string& tool);

// Polls `done` every 50 ms for up to `seconds` of real time; whether it came true.
bool Within(double seconds, const std::function<bool()>& done);

}  // namespace testing_support
