#include "platform/win/web_page.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

class WebPageTest : public ::testing::Test {
protected:
    std::vector<std::string> opened;
    void SetUp() override {
        platform::SetWebPageLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { platform::SetWebPageLauncher(nullptr); }
};

TEST_F(WebPageTest, OnlyWebAddressesWithoutBlanksOrControlsAreOpened) {
    EXPECT_TRUE(platform::OpenWebPage("https://pay.example/?user=" + platform::PercentEncode("a b&c")));
    EXPECT_FALSE(platform::OpenWebPage("file:///etc/passwd"));
    EXPECT_FALSE(platform::OpenWebPage("javascript:alert(1)"));
    EXPECT_FALSE(platform::OpenWebPage("http://host/a b"));
    EXPECT_FALSE(platform::OpenWebPage("http://host/\n--flag"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://pay.example/?user=a%20b%26c"});
}

TEST(PercentEncode, KeepsUnreservedAndEncodesEverythingElse) {
    EXPECT_EQ(platform::PercentEncode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(platform::PercentEncode("a/b?c=d"), "a%2Fb%3Fc%3Dd");
    EXPECT_EQ(platform::PercentEncode("\xD6\xD0"), "%D6%D0");
}

// The opener's release: it waits for a line on this pipe before it says it is done.
char g_release[4096];

// Guards the run only: an OpenWebPage that waits for its opener is let go by this after a
// minute, and the test then finds the opener done before it was released.
void ReleaseTheOpener(int) {
    const int fd = open(g_release, O_RDWR | O_NONBLOCK);
    if (fd >= 0) [[maybe_unused]]
        ssize_t written = write(fd, "guard\n", 6);
}

// Sets PATH for one test and puts it back after it.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& first) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (first + ":" + old_).c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

TEST(WebPageOpenerTest, ASlowOpenerDoesNotHoldTheCallerAndLeavesNoChild) {
    testsupport::ScopedTempDir dir;
    const std::filesystem::path folder = dir.path();
    const std::string release = (folder / "release").string();
    const std::string done = (folder / "done").string();
    ASSERT_LT(release.size(), sizeof g_release);
    std::snprintf(g_release, sizeof g_release, "%s", release.c_str());
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    // Tells the address it was given, then holds until the test releases it.
    dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + (folder / "address").string() +
                                  "'\nread line < '" + release + "'\necho \"$line\" > '" + done +
                                  ".part' && mv '" + done + ".part' '" + done + "'\n");
    std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
    ScopedPath path((folder / "bin").string());

    struct sigaction guard {};
    guard.sa_handler = ReleaseTheOpener;
    guard.sa_flags = SA_RESTART;
    struct sigaction previous {};
    sigaction(SIGALRM, &guard, &previous);
    alarm(60);
    const bool opened = platform::OpenWebPage("https://pay.example/?a=1&b=$(id)");
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);

    EXPECT_TRUE(opened);
    EXPECT_FALSE(std::filesystem::exists(done)) << "the caller waited for the opener to end";
    // Released now; it then ends as a child of nobody here.
    const int fd = open(release.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "go\n", 3), 3);
    for (int i = 0; i < 6000 && !std::filesystem::exists(done); ++i) usleep(10 * 1000);
    close(fd);
    EXPECT_EQ(dir.Read("done"), "go\n");
    EXPECT_EQ(dir.Read("address"), "https://pay.example/?a=1&b=$(id)");
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a child of the caller is left";
}

TEST(WebPageOpenerTest, NoOpenerOnThePathIsAFailure) {
    testsupport::ScopedTempDir dir;
    std::filesystem::create_directory(dir.path() / "empty");
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", (dir.path() / "empty").c_str(), 1);
    const bool opened = platform::OpenWebPage("https://pay.example/");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
}

}  // namespace
