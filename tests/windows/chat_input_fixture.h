#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "login/login_stage_screen.h"
#include "msg/fake_net_client.h"
#include "platform/win/clock.h"
#include "support/temp_dir.h"
#include "windows/chat_ui.h"

class CPlayer;

namespace UI {
class GUIEdit;
class IGUIElement;
}  // namespace UI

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
