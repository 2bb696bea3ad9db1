/*
 * Puts the chat on a real screen with a fake connection and a hand-set clock, and drives it as a
 * player would. SetUp installs the globals the chat uses before creating it, and TearDown destroys
 * the chat before clearing them. Say fills the edit line of the current mode and goes through
 * Click to the chat's OnEvent, while LineTexts and Sent read back what was shown and sent.
 */
#include <cstring>

#include "core/application.h"
#include "core/main_module.h"
#include "core/scene_registry.h"
#include "msg/message_pump.h"
#include "ui/gui_edit.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "windows/chat_input_fixture.h"
#include "world/player.h"

void ChatInputTest::SetUp() {
    screen.Open(dir.path(), LoginStageScreen::Scripts::On);
    if (HasFatalFailure()) return;
    platform::SetClockSource(&clock);
    clock.Set(100000);
    // The throttle is reached without a chat instance and so is reset here; otherwise one test's
    // last send could hold back the next test's first line.
    CChatUI::Throttle() = CChatUI::SendThrottle{};
    g_pNetClient = &net;
    hero = GetMainModule().registry.AddPlayer(kHeroId, "Hero", 0.0f, 0.0f, 1);
    MainPlayer = hero;
    g_nMainPlayerID = kHeroId;
    chat = CChatUI::GetInstance();
    ASSERT_TRUE(chat->Init());
}

void ChatInputTest::TearDown() {
    CChatUI::DestroyInstance();
    GetMainModule().registry.ReleaseAll();
    MainPlayer = nullptr;
    g_nMainPlayerID = 0;
    g_pNetClient = nullptr;
    platform::SetClockSource(nullptr);
    screen.Close();
}

UI::IGUIElement* ChatInputTest::Element(int32_t id) const { return g_pGUIManager->GetElementById(id, true); }

UI::GUIEdit* ChatInputTest::Edit(int32_t id) const { return dynamic_cast<UI::GUIEdit*>(Element(id)); }

bool ChatInputTest::Click(int32_t id) {
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = UI::Clicked;
    event.caller = Element(id);
    return chat->OnEvent(&event);
}

void ChatInputTest::Say(const std::wstring& text) {
    UI::GUIEdit* edit = Edit(chat->IsWhisperMode() ? 180024 : 180012);
    edit->SetText(text.c_str());
    Click(180022);
}

std::vector<std::wstring> ChatInputTest::LineTexts() const {
    std::vector<std::wstring> texts;
    for (const CChatUI::ChatLine& line : chat->GetLines()) texts.push_back(line.text);
    return texts;
}

std::vector<std::vector<unsigned char>> ChatInputTest::Sent(uint16_t type) const {
    std::vector<std::vector<unsigned char>> found;
    for (const auto& record : net.sent) {
        // The type follows the two-byte size; a record too short to hold it counts as type 0.
        uint16_t recordType = 0;
        if (record.size() >= 4) std::memcpy(&recordType, record.data() + 2, 2);
        if (recordType == type) found.push_back(record);
    }
    return found;
}
