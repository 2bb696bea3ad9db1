// The chat log's end when the game ends.
#include "windows/chat_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win/code_page.h"
#include "support/temp_dir.h"

namespace {

TEST(ChatUI, TheGameEndBannerClosesAnOpenLogAfterItsEntries) {
    testsupport::ScopedTempDir dir;
    const auto path = dir.path() / "Histroy.log";
    CChatUI* chat = CChatUI::GetInstance();
    chat->chatLogFile = std::fopen(path.c_str(), "at+");
    ASSERT_NE(chat->chatLogFile, nullptr);
    chat->chatLogOn = 1;
    std::fputs("\n( 2009-2-5 9:3:7 )\nhello", chat->chatLogFile);

    chat->CloseLogAtGameEnd();

    const std::string banner = "\n\n" + std::string(15, '=') +
                               platform::WideToAnsiText(L"\u6e38\u620f\u7ed3\u675f") + std::string(15, '=') +
                               "\n\n";
    ASSERT_EQ(banner.size(), 42u);
    EXPECT_EQ(dir.Read("Histroy.log"), "\n( 2009-2-5 9:3:7 )\nhello" + banner);
    EXPECT_EQ(chat->chatLogFile, nullptr);
    EXPECT_EQ(chat->chatLogOn, 0);

    chat->CloseLogAtGameEnd();
    EXPECT_EQ(dir.Read("Histroy.log").size(), 25u + 42u) << "a closed log gets nothing";
    CChatUI::DestroyInstance();
}

}  // namespace
