#pragma once
// An X server of our own for window tests and benchmarks: Xvfb on a display
// number it picks itself (-displayfd), so runs in parallel never collide, and
// stopped again when the object goes. DISPLAY points at it meanwhile.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace testing_support {

class VirtualDisplay {
public:
    /// Starts Xvfb with one screen of the given size; ok() tells whether it came up, error() why not.
    explicit VirtualDisplay(int width = 1920, int height = 1080) {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "pipe failed";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its chatter is not ours
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            error_ = "cannot start Xvfb (is it installed? scripts/setup installs it)";
            pid_ = 0;
            close(fds[0]);
            return;
        }
        // Xvfb writes the display number it took once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            error_ = "Xvfb did not come up";
            return;
        }
        number.erase(number.find('\n'));
        display_ = ":" + number;
        if (const char* old = std::getenv("DISPLAY")) oldDisplay_ = old, hadDisplay_ = true;
        setenv("DISPLAY", display_.c_str(), 1);
    }

    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_, error_, oldDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace testing_support
