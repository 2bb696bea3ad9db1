// The chat built from the content's layout, as the player reads it: lines of several channels
// in their colours, a long one wrapped, a name lit under the mouse, and speech bubbles of both
// styles over their speakers, drawn through the engine on the OpenGL device.
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

namespace {

class ChatGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        bubbles = CChatBubbleUI::GetInstance();
        chat = CChatUI::GetInstance();
        ASSERT_TRUE(chat->Init());
    }
    void TearDown() override {
        CChatUI::DestroyInstance();
        CChatBubbleUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        windowstest::ContentScreenGl::TearDown();
    }
    void Say(uint8_t kind, const std::wstring& speaker, const std::wstring& words, uint8_t style = 0,
             int32_t id = 300, const std::wstring& addressee = std::wstring()) {
        chat->AddMessage(addressee + speaker + L"\uFF1A" + words, id, static_cast<uint8_t>(speaker.size()),
                         static_cast<uint8_t>(addressee.size()), kind, style);
    }
    // Into the test window's 480 x 320 corner of the screen.
    void MoveInto(const char* window, float x, float y) {
        UI::IGUIElement* element = gui->GetElementByName(window, false);
        ASSERT_NE(element, nullptr) << window;
        element->SetPosition(x, y);
        element->UpdateRenderBuffer();
    }

    CChatBubbleUI* bubbles = nullptr;
    CChatUI* chat = nullptr;
};

TEST_F(ChatGl, ChannelsInTheirColoursAHoveredNameAndBubbles) {
    SceneRegistry& registry = GetMainModuleState().registry;
    CPlayer* ann = registry.AddPlayer(300, "Ann", 0.0f, 0.0f, 0);
    ann->screenPosition[0] = 250.0f;
    ann->screenPosition[1] = 90.0f;
    CPlayer* bob = registry.AddPlayer(301, "Bob", 1.0f, 0.0f, 1);
    bob->screenPosition[0] = 300.0f;
    bob->screenPosition[1] = 190.0f;

    Say(CHAT_WORLD, L"Ann", L"有人一起去北方森林吗？");
    Say(CHAT_TEAM, L"Bob", L"集合了");
    Say(CHAT_WHISPER, L"Cid", L"hello there");
    Say(CHAT_GUILD, L"Dan", L"公会战今晚八点开始");
    Say(CHAT_WHISPER_SENT, L"Hero", L"on my way", 0, -1, L"Cid");
    Say(CHAT_GM_CALL, L"GM", L"服务器将于十分钟后维护");
    Say(CHAT_LOCAL, L"Ann",
        L"The wolves of the northern forest grow bold; the guards ask every traveller for help.");
    Say(CHAT_LOCAL, L"Bob", L"走吧！", 1, 301);
    bubbles->Update();
    ASSERT_EQ(bubbles->GetBubbles().size(), 2u);

    // The windows keep the layout's places relative to the history's top.
    MoveInto("HistoryMessageWin", 4.0f, 4.0f);
    MoveInto("RecentMessageWin", 4.0f, 189.0f);
    MoveInto("EditWinUI", 4.0f, 251.0f);
    // The strip's large lines are pictures of their own; here they would cover the history.
    MoveInto("SystemMessageWin", 0.0f, 400.0f);
    MoveInto("BtnWin", 385.0f, 190.0f);

    // The mouse over the team line's name, in the history.
    const auto* history = dynamic_cast<UI::GUIListBox*>(gui->GetElementByName("HistoryMessageListBox", true));
    ASSERT_NE(history, nullptr);
    UI::IGUIElement* name = nullptr;
    for (int32_t row = 0; row < history->GetItemCount(); ++row)
        if (history->GetItem(row)->children.back()->GetText() == L"Bob")
            name = history->GetItem(row)->children.back();
    ASSERT_NE(name, nullptr);
    UI::GUIEvent hovered;
    hovered.caller = name;
    hovered.guiKind = UI::Hovered;
    chat->OnEvent(&hovered);
    gui->Rebuild();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/chat_window.png", Frame(), 8));
}

}  // namespace
