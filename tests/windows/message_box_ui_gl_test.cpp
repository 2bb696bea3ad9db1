// The confirmation box built from the content's template, as the player meets it: a notice with
// its one button and a question with OK and Cancel, drawn through the engine on the OpenGL device.
#include "ui/gui_window.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/message_box_ui.h"

namespace {

class MessageBoxGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
    }
    void TearDown() override {
        MessageBoxUI::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }
    // Into the test window's 480 x 320 corner of the screen.
    void IntoView() {
        UI::IGUIElement* frame = box->GetFrame();
        frame->SetPosition(40.0f, 80.0f);
        frame->UpdateRenderBuffer();
    }

    MessageBoxUI* box = nullptr;
};

TEST_F(MessageBoxGl, ANoticeWithItsOneButtonAndAQuestionWithTwo) {
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"连接已断开。");
    IntoView();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/message_box_one_button.png", Frame(), 8));

    box->Open(MSGBOX_DELETE_ROLE, MSGBOX_OK_CANCEL, L"确定要删除这个角色吗？");
    IntoView();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/message_box_two_buttons.png", Frame(), 8));
}

}  // namespace
