#include "windows/special_msg_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NoticeTest : public ::testing::Test {
protected:
    CSpecialMsgUI* notices = CSpecialMsgUI::GetInstance();
    void TearDown() override { CSpecialMsgUI::DestroyInstance(); }
};

TEST_F(NoticeTest, OnlyTheSixKindsWithTextArePosted) {
    notices->AddMessage(0, L"zero");
    notices->AddMessage(7, L"seven");
    notices->AddMessage(-1, L"negative");
    notices->AddMessage(PERSONAL_MSG_OTHER, L"");
    notices->AddMessage(PERSONAL_MSG_OTHER, nullptr);
    EXPECT_TRUE(notices->GetNotices().empty());

    notices->AddMessage(PERSONAL_MSG_TRADE, L"first");
    notices->AddMessage(PERSONAL_MSG_OTHER, L"last");
    ASSERT_EQ(notices->GetNotices().size(), 2u);
    EXPECT_EQ(notices->GetNotices()[0].kind, PERSONAL_MSG_TRADE);
    EXPECT_EQ(notices->GetNotices()[0].text, L"first");
    EXPECT_EQ(notices->GetNotices()[1].kind, PERSONAL_MSG_OTHER);
}

TEST_F(NoticeTest, LineBreaksShowAsSpaces) {
    notices->AddMessage(PERSONAL_MSG_QUEST, L"two\nwords\r\n");
    ASSERT_EQ(notices->GetNotices().size(), 1u);
    EXPECT_EQ(notices->GetNotices()[0].text, L"two words  ");
}

TEST_F(NoticeTest, TheFeedKeepsTheTenNewest) {
    for (int i = 0; i < 11; ++i) notices->AddMessage(PERSONAL_MSG_OTHER, std::to_wstring(i).c_str());
    ASSERT_EQ(notices->GetNotices().size(), CSpecialMsgUI::kMaxNotices);
    EXPECT_EQ(notices->GetNotices().front().text, L"1");
    EXPECT_EQ(notices->GetNotices().back().text, L"10");
}

}  // namespace
