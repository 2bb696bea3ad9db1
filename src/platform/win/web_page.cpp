#include "platform/win/web_page.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// The program as execvp would find it on PATH; found before forking, because a child of a
// process with threads may make only the simplest calls until it runs the program.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = end > start ? folders.substr(start, end - start) : ".";
        candidate += '/';
        candidate += program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the desktop's opener with the address as its only argument; no shell is involved. The
// opener may run as long as the browser does (it does on a desktop it does not recognise), so
// the game never waits for it: it runs as the child of a child that ends at once, and is adopted
// away from the game, which is left no zombie to reap. True once the opener runs; whether it
// then finds a browser is its own business.
bool LaunchBrowser(const std::string& url) {
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) return false;
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    // Stays open until the opener runs; carries the reason when it could not.
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(started[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) execve(opener.c_str(), argv, environ);
        if (grandchild <= 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(started[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(started[1]);
    if (child < 0) {
        close(started[0]);
        return false;
    }
    waitpid(child, nullptr, 0);
    int error = 0;
    ssize_t got = 0;
    while ((got = read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    return got == 0;
}

std::function<bool(const std::string&)> g_launcher;

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool OpenWebPage(const std::string& url) {
    // Only web addresses: a file path or another scheme would have the opener run something.
    if (!IsWebAddress(url)) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;
    return g_launcher ? g_launcher(url) : LaunchBrowser(url);
}

void SetWebPageLauncher(std::function<bool(const std::string&)> launcher) {
    g_launcher = std::move(launcher);
}

}  // namespace platform
