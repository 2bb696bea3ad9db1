// A screen loaded from a layout file answers window messages with the Lua handlers its file
// names: the messages go through the main window procedure, the handlers run on the script host.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window_procedure.h"
#include "platform/win/keyboard_state.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"

namespace {

using namespace platform;

const char* const kScreen =
    "<Screen Type='Window' Rectangle='100,100,500,400' OnLoad='loads = (loads or 0) + 1'>"
    "  <OkBtn Type='Button' Rectangle='20,40,100,64' OnClick='clicks = (clicks or 0) + 1'/>"
    "  <Entry Type='EditBox' Rectangle='20,80,220,100' ResponseMouse='1' MaxText='16' OnEnter='typed = "
    "(typed or 0) + 1'/>"
    "  <Rows Type='ListBox' Rectangle='20,120,220,220' Height='20' OnSelected='selected = (selected or 0) + "
    "1'>"
    "    <First Type='ListItem'/><Second Type='ListItem'/>"
    "  </Rows>"
    "</Screen>";

class LayoutHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMainWindowInput();
        ResetKeyboardState();
        LuaSystem::Instance()->Open();
        gui = UI::GUIManager::Instance();
        gui->SetRect(UI::GUIRect{0, 768, 0, 1024});
        gui->SetScriptSystem(LuaSystem::Instance());
        g_pGUIManager = gui;
        dir.Write("screen.xml", kScreen);
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI("screen.xml", false));
    }
    void TearDown() override {
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
        gui->Release();
        LuaSystem::Release();
        ResetMainWindowInput();
        ResetKeyboardState();
    }
    void Send(UINT message, WPARAM w = 0, LPARAM l = 0) { MainWndProc(nullptr, message, w, l); }
    void Click(int x, int y) {
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Send(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // A Lua global as a number, 0 when unset.
    int Global(const char* name) {
        lua_State* L = LuaSystem::Instance()->GetState();
        lua_getglobal(L, name);
        int value = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return value;
    }

    testsupport::ScopedTempDir dir;
    UI::GUIManager* gui = nullptr;
};

TEST_F(LayoutHandlersTest, ClicksTypingAndSelectionRunTheLayoutsHandlers) {
    // Building binds OnLoad; only a rebuild runs it.
    EXPECT_EQ(Global("loads"), 0);
    gui->Rebuild();
    EXPECT_EQ(Global("loads"), 1);

    Click(150, 150);
    EXPECT_EQ(Global("clicks"), 1);
    // A click beside the button runs nothing.
    Click(250, 150);
    EXPECT_EQ(Global("clicks"), 1);

    Click(150, 190);
    auto* entry = dynamic_cast<UI::GUIEdit*>(gui->GetElementByName("Entry", true));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->IsFocused());
    Send(WM_CHAR, 'o');
    Send(WM_CHAR, 'k');
    Send(WM_IME_CHAR, 0x4E2D);
    EXPECT_EQ(entry->GetText(), L"ok\u4e2d");
    EXPECT_EQ(Global("typed"), 3);

    Click(150, 250);
    auto* rows = dynamic_cast<UI::GUIListBox*>(gui->GetElementByName("Rows", true));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetActive(), 1);
    EXPECT_EQ(Global("selected"), 1);
    // The selected row again is no new selection.
    Click(150, 250);
    EXPECT_EQ(Global("selected"), 1);
}

}  // namespace
