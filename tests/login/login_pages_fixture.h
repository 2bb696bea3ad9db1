#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/window_message.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"
#include "windows/login_stage_screen.h"

namespace UI {
class GUIEdit;
}  // namespace UI

// The login stage's pages on the sample content's real layouts, drawn by the engine on the null
// device, with a fake connection, a hand-set clock and input through the main window procedure.
class LoginPagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Send(UINT message, platform::WPARAM w = 0, platform::LPARAM l = 0);
    // A left click at the centre of the element's rectangle on screen.
    void Click(UI::IGUIElement* element);
    void ClickNamed(const char* name);
    // A key pressed and released.
    void Key(int32_t virtualKey);
    // Focuses the box, empties it and types the text: ASCII as characters, the rest through the
    // input method.
    void Type(UI::GUIEdit* box, const std::wstring& text);
    // The text of a key of the text tables.
    static std::wstring Text(const char* key);
    // The message box's main text, or empty when the box is hidden.
    std::wstring BoxText() const;

    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    platform::ManualClock clock;
    FakeNetClient net;
    LoginStageScreen screen;
    UI::GUIManager* gui = nullptr;
};
