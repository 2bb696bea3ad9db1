// The notice feed built from the content's layout, as the player reads it over the world: short
// notices, a Latin one wrapped at a word and a Chinese one wrapped at a character, drawn through
// the engine on the OpenGL device.
#include "ui/gui_window.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/social/special_msg_ui.h"

namespace {

class NoticeFeedGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        notices = CSpecialMsgUI::GetInstance();
        ASSERT_TRUE(notices->Init());
    }
    void TearDown() override {
        CSpecialMsgUI::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }

    CSpecialMsgUI* notices = nullptr;
};

TEST_F(NoticeFeedGl, ShortAndWrappedNoticesInTheirLines) {
    notices->AddMessage(PERSONAL_MSG_TRADE, L"你获得了物品[&长剑&]x 1");
    notices->AddMessage(PERSONAL_MSG_QUEST, L"接受任务：狼群的威胁");
    notices->AddMessage(
        PERSONAL_MSG_OTHER,
        L"The wolves of the northern forest grow bold; the guards ask every traveller for help.");
    notices->AddMessage(
        PERSONAL_MSG_TEAM,
        L"队伍通知：队长邀请你加入队伍，一起前往北方森林讨伐狼群，完成后每人都可以获得丰厚的奖励和经验。");
    // Into the test window's 480 x 320 corner of the screen.
    UI::IGUIElement* frame = notices->GetFrame();
    frame->SetPosition(40.0f, 80.0f);
    frame->UpdateRenderBuffer();
    EXPECT_GE(notices->GetLines().size(), 6u);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/notice_feed.png", Frame(), 8));
}

}  // namespace
