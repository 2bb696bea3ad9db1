#include "platform/win/web_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// Starts the desktop's opener with the address as its only argument; no shell is involved.
bool LaunchBrowser(const std::string& url) {
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands over to the browser and exits; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
