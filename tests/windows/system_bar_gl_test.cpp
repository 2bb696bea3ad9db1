// The system bar of the content's layout and atlas with a button's tooltip, drawn through the
// engine on the OpenGL device.

#include "ui/gui_window.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/suspend_win.h"
#include "windows/status/system_bar.h"

namespace {

class SystemBarGl : public windowstest::ContentScreenGl {
protected:
    void TearDown() override {
        SystemBar::DestroyInstance();
        CSuspendWin::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }
};

TEST_F(SystemBarGl, TheBarWithAButtonsHotKeyAbove) {
    ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
    SystemBar* bar = SystemBar::GetInstance();
    ASSERT_TRUE(bar->Load());
    // The window shows the screen's upper left: the bar comes up from the foot into it.
    UI::IGUIElement* frame = bar->GetFrame();
    frame->SetPosition(10, 276);
    const UI::GUIRect system = frame->GetChildById(SystemBar::kSystemButton, true)->GetAbsoluteRect();
    Mouse(UI::MouseMove, (system.left + system.right) / 2, (system.top + system.bottom) / 2);
    ASSERT_TRUE(CSuspendWin::Find()->GetWindow()->visible);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/system_bar.png", Frame(), 8));
}

}  // namespace
