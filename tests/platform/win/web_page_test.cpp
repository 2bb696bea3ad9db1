#include "platform/win/web_page.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
