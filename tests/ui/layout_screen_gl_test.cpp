// A screen built from a template file and a layout file, drawn through the engine on the OpenGL
// device, before and after a click, typing and a selection.

#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "gui_screen_gl_fixture.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_element_api.h"

namespace {

using UI::GUIRect;

// RecordLuaError fills this list and nothing here empties it, so one entry fails every later
// TearDown in the same process.
std::vector<std::string> g_luaErrors;

// A null message is kept as an empty entry, so it still counts as an error. The nonzero answer
// becomes the result of the failed DoString.
int32_t RecordLuaError(const char* text) {
    g_luaErrors.emplace_back(text ? text : "");
    return 1;
}

// The shared screen with the script host.
class LayoutScreenGl : public uitest::GuiScreenGl {
protected:
    void SetUp() override {
        uitest::GuiScreenGl::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before gui is used.
        if (HasFatalFailure()) return;
        // Open comes first because GetState answers null until then, and the tables are registered
        // before the GUI gets the host that runs its handlers.
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->SetErrorCallback(RecordLuaError);
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        UI::RegisterThisScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
    }
    // The loader and the GUI go while the Lua state still exists. The list is checked after the
    // host's release, so errors raised on the way down count too. front() is evaluated only when
    // the expectation fails, that is, when the list has an entry.
    void TearDown() override {
        InterfaceMgr::Release();
        ReleaseGui();
        LuaSystem::Release();
        EXPECT_TRUE(g_luaErrors.empty()) << g_luaErrors.front();
        ReleaseEngine();
    }
};

TEST_F(LayoutScreenGl, AScreenFromTemplatesAndALayoutAnswersClicksAndTyping) {
    // These globals are what the markup refers to by name, as in Font='Main' and FontColor='Gold'.
    directory.Write("look.lua",
                    "White = { r = 255, g = 255, b = 255, a = 255 }\n"
                    "Gold = { r = 232, g = 200, b = 120, a = 255 }\n"
                    "Main = { name = 'Main', size = 12, path = '" +
                        std::string(uitest::kFontFile) + "', flag = 0 }\n");
    directory.Write("templates.xml",
                    "<UITemplate><Script File='look.lua'/>"
                    "<T_Win Type='Window' Texture='" +
                        atlas +
                        "' WinRect='7' WinPixel='7' WinTopLeft='144,0' WinTop='151,0' WinTopRight='152,0'"
                        " WinLeft='144,7' WinBody='151,7' WinRight='152,7' WinBottomLeft='144,8'"
                        " WinBottom='151,8' WinBottomRight='152,8' BtnPos='80,0' Font='Main'"
                        " FontColor='Gold' TextFormat='1' TextOffset='0,8,0,0'/>"
                        "<T_Btn Type='Button' Texture='" +
                        atlas +
                        "' Font='Main' FontColor='White' TextFormat='5'/>"
                        "<T_Text Type='Text' Font='Main' FontColor='White'/>"
                        "</UITemplate>");
    // Child rectangles are relative to the window at 20,20, so OkBtn at 20,70,100,94 covers 40,90
    // to 120,114 on the screen. The counters start from (clicks or 0) because the globals are nil
    // before the first event.
    directory.Write(
        "screen.xml",
        "<Screen Template='T_Win' Rectangle='20,20,460,300' Text='\u754c\u9762 Screen'"
        " BtnRect='418,6,434,22'>"
        "<Label Template='T_Text' Rectangle='20,40,420,60' Text='\u4e2d\u6587\u8bf4\u660e: click, type, "
        "pick'/>"
        "<OkBtn Template='T_Btn' Rectangle='20,70,100,94' Text='\u786e\u5b9a'"
        " OnClick='clicks = (clicks or 0) + 1 this.SetText(\"\u5df2\u786e\u5b9a\")'/>"
        "<CancelBtn Template='T_Btn' Rectangle='110,70,190,94' Text='\u53d6\u6d88'/>"
        "<Entry Type='EditBox' Texture='" +
            atlas +
            "' TexturePos='0,136' Font='Main' FontColor='White' Rectangle='20,110,148,130'"
            " TextOffset='3,2,4,0' ResponseMouse='1' MaxText='16' OnEnter='typed = (typed or 0) + 1"
            " UIAPI.GetElement(\"Label\"):SetText(\"\u8f93\u5165: \" .. this.GetText())'/>"
            "<Rows Type='ListBox' Rectangle='20,150,220,240' Height='18' ScrollTexture='" +
            atlas +
            "' ScrollPos='128,0' ScrollRect='184,0,200,90' BtnRect='0,0,16,16' BtnPos='112,0'"
            " OnSelected='picked = 1'>"
            "<Row1 Type='ListItem' MaskTexture='" +
            atlas +
            "' MaskPos='0,828'>"
            "<R1 Template='T_Text' Rectangle='4,2,180,18' Text='\u7b2c\u4e00\u884c'/></Row1>"
            "<Row2 Type='ListItem' MaskTexture='" +
            atlas +
            "' MaskPos='0,828'>"
            "<R2 Template='T_Text' Rectangle='4,2,180,18' Text='\u7b2c\u4e8c\u884c'/></Row2>"
            "</Rows></Screen>");
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    // The templates load first, since the screen names T_Win, T_Btn and T_Text.
    ASSERT_TRUE(loader->LoadUI("templates.xml", false));
    ASSERT_TRUE(loader->LoadUI("screen.xml", false));
    gui->Rebuild();
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/layout_screen.png", Frame(), 8));

    // The points are in screen coordinates. 80,100 falls in OkBtn, 100,140 in Entry (40,130 to
    // 168,150) and gives it the typing, and 100,190 in Rows (40,170 to 240,260).
    Click(80, 100);
    Click(100, 140);
    Type(L"ok\u4e2d\u6587");
    Click(100, 190);
    // This point is inside the window but over none of its children, so no control is under the
    // mouse in the second picture.
    Mouse(UI::MouseMove, 300, 280);
    // Four typed characters give typed == 4, as OnEnter runs for each one. A wrong count makes the
    // Lua assert raise, and DoString then answers nonzero.
    ASSERT_EQ(LuaSystem::Instance()->DoString("assert(clicks == 1 and typed == 4 and picked == 1)"), 0);
    // The handlers changed what the screen shows through the script tables.
    EXPECT_EQ(gui->GetElementByName("OkBtn", true)->text, L"\u5df2\u786e\u5b9a");
    EXPECT_EQ(gui->GetElementByName("Label", true)->text, L"\u8f93\u5165: ok\u4e2d\u6587");
    EXPECT_TRUE(testsupport::MatchesGolden("ui/golden/layout_screen_used.png", Frame(), 8));
}

}  // namespace
