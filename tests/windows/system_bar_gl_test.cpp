// The system bar of the content's layout and atlas with a button's tooltip, drawn through the
// engine on the OpenGL device.

#include <filesystem>

#include "core/application.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "ui/gui_screen_gl_fixture.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "windows/suspend_win.h"
#include "windows/system_bar.h"

namespace {

namespace fs = std::filesystem;

class SystemBarGl : public uitest::GuiScreenGl {
protected:
    void SetUp() override {
        uitest::GuiScreenGl::SetUp();
        if (HasFatalFailure()) return;
        const fs::path content = fs::canonical(testsupport::ContentDir());
        fs::create_directory_symlink(content / "Localization", directory.path() / "Localization");
        fs::create_directory_symlink(content / "Fonts", directory.path() / "Fonts");
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        ASSERT_TRUE(TextTable::Instance()->Load());
        g_pGUIManager = gui;
        LuaSystem::Instance()->Open();
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
        InterfaceMgr* loader = InterfaceMgr::GetInstance();
        ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false));
        ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false));
    }
    void TearDown() override {
        SystemBar::DestroyInstance();
        CSuspendWin::DestroyInstance();
        InterfaceMgr::Release();
        ReleaseGui();
        g_pGUIManager = nullptr;
        LuaSystem::Release();
        delete TextTable::Instance();
        ReleaseEngine();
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
