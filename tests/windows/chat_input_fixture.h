#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_edit.h"
#include "ui/gui_event.h"
#include "ui/igui_manager.h"
#include "windows/login_stage_screen.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

// The chat window from the content's layout on the login stage's screen, with the main player
// "Hero" (server id 7) in the scene, requests caught by an in-memory connection and the
// millisecond clock set by hand; the send throttle starts as if nothing was ever sent.
class ChatInputTest : public ::testing::Test {
protected:
    static constexpr int32_t kHeroId = 7;

    void SetUp() override;
    void TearDown() override;

    UI::IGUIElement* Element(int32_t id) const;
    UI::GUIEdit* Edit(int32_t id) const;
    // A click (GUI event 4) from the element, as the window hears it; its answer.
    bool Click(int32_t id);
    // Types the text into the edit and sends it as the send button does.
    void Say(const std::wstring& text);
    // The texts of the shown chat lines, oldest first.
    std::vector<std::wstring> LineTexts() const;
    // The requests sent of one message type.
    std::vector<std::vector<unsigned char>> Sent(uint16_t type) const;

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    platform::ManualClock clock;
    CChatUI* chat = nullptr;
    CPlayer* hero = nullptr;
};

inline void ChatInputTest::SetUp() {
    screen.Open(dir.path(), LoginStageScreen::Scripts::On);
    if (HasFatalFailure()) return;
    platform::SetClockSource(&clock);
    clock.Set(100000);
    CChatUI::Throttle() = CChatUI::SendThrottle{};
    g_pNetClient = &net;
    hero = GetMainModuleState().registry.AddPlayer(kHeroId, "Hero", 0.0f, 0.0f, 1);
    MainPlayer = hero;
    g_nMainPlayerID = kHeroId;
    chat = CChatUI::GetInstance();
    ASSERT_TRUE(chat->Init());
}

inline void ChatInputTest::TearDown() {
    CChatUI::DestroyInstance();
    GetMainModuleState().registry.ReleaseAll();
    MainPlayer = nullptr;
    g_nMainPlayerID = 0;
    g_pNetClient = nullptr;
    platform::SetClockSource(nullptr);
    screen.Close();
}

inline UI::IGUIElement* ChatInputTest::Element(int32_t id) const {
    return g_pGUIManager->GetElementById(id, true);
}

inline UI::GUIEdit* ChatInputTest::Edit(int32_t id) const { return dynamic_cast<UI::GUIEdit*>(Element(id)); }

inline bool ChatInputTest::Click(int32_t id) {
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = UI::Clicked;
    event.caller = Element(id);
    return chat->OnEvent(&event);
}

inline void ChatInputTest::Say(const std::wstring& text) {
    UI::GUIEdit* edit = Edit(chat->IsWhisperMode() ? 180024 : 180012);
    edit->SetText(text.c_str());
    Click(180022);
}

inline std::vector<std::wstring> ChatInputTest::LineTexts() const {
    std::vector<std::wstring> texts;
    for (const CChatUI::ChatLine& line : chat->GetLines()) texts.push_back(line.text);
    return texts;
}

inline std::vector<std::vector<unsigned char>> ChatInputTest::Sent(uint16_t type) const {
    std::vector<std::vector<unsigned char>> found;
    for (const auto& record : net.sent) {
        uint16_t recordType = 0;
        if (record.size() >= 4) std::memcpy(&recordType, record.data() + 2, 2);
        if (recordType == type) found.push_back(record);
    }
    return found;
}
