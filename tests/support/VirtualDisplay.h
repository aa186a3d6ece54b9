#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

// A virtual X server (Xvfb) of the test's own, on a display number nobody else has.
//
// The number is taken the way X servers take theirs: a lock file /tmp/.X<n>-lock linked into
// place, which fails when it exists, so two tests starting at once can never both have it. The
// server then binds the display's sockets itself, and ends at once when another server (one
// started without a lock) still listens there; it says it is ready only once it serves
// clients, on a pipe that no other process holds. A display handed out is therefore this
// server's, and ready: a game started on it finds its server, never someone else's and never
// none.
//
// Going out of scope stops the server and gives the number back.
class VirtualDisplay {
public:
    // Starts a server with one screen of this size and depth; its output goes to the file `log`.
    explicit VirtualDisplay(const std::string& log, const std::string& screen = "1280x1024x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether a server is up; when not, why().
    bool ok() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    // What DISPLAY is to say, e.g. ":231".
    std::string name() const { return ":" + std::to_string(number_); }
    int number() const { return number_; }
    pid_t pid() const { return pid_; }
    // Whether the server still runs.
    bool alive() const;

    // The number this process asks for first; the ones after it are asked for in turn.
    static int FirstChoice();
    // The lock file and the socket of display `n`.
    static std::string LockPath(int n);
    static std::string SocketPath(int n);

private:
    enum class Outcome { Serving, Taken, Failed };
    // Starts the server on `n` under its lock: serving there, or `n` is someone else's, or no
    // server can be had (why_ says why).
    Outcome StartOn(int n, const std::string& log, const std::string& screen);
    // Stops the server, and gives the lock back while it is still this one's.
    void GiveBack();

    pid_t pid_ = -1;
    int number_ = -1;
    bool locked_ = false;
    bool serving_ = false;
    std::string why_;
};

}  // namespace testing_support
