// Gives a test process an X server of its own before main() runs. The keyboard focus is one
// per X server, ctest runs a program's tests side by side, and every window shown takes the
// focus, as on Windows; on one shared server the tests would take it from each other. The
// server goes when the process does. Without Xvfb the process keeps the DISPLAY it inherited.
// Linked into the test programs that show windows.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool listingTests() {
    std::ifstream file("/proc/self/cmdline");
    const std::string arguments((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return arguments.find("--gtest_list_tests") != std::string::npos;
}

// Starts "Xvfb -displayfd" and points DISPLAY at the display it picked.
void startPrivateServer() {
    int fds[2];
    if (listingTests() || pipe(fds) != 0) return;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(0);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&readable, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
}

const bool started = (startPrivateServer(), true);

}  // namespace
