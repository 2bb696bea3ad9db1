// The prize dial mid-spin, on the content's layout, item table, icons and atlas, drawn through the
// engine on the OpenGL device.
#include "data/item_manager.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/dial_ui.h"
#include "windows/window_test_support.h"

namespace {

class DialUIGl : public windowstest::ContentScreenGl {
protected:
    void TearDown() override {
        CDialUI::DestroyInstance();
        ItemManager::Release();
        windowstest::ContentScreenGl::TearDown();
    }
};

TEST_F(DialUIGl, TheDialMidSpin) {
    ItemManager::Instance()->Load();
    // Weapons, armour, jewels, remedies and stones round the ring; the box in the middle.
    const int32_t ring[CDialUI::kRingSlots] = {1001, 1002, 1003, 1004, 2001, 2002, 2003, 2004,
                                               3001, 3002, 4001, 4002, 4031, 5001, 5002, 5003};
    std::array<ItemData, CDialUI::kPrizes> prizes{};
    for (int32_t k = 0; k < CDialUI::kRingSlots; ++k) {
        prizes[k].itemId = ring[k];
        prizes[k].count = static_cast<int8_t>(k >= 10 ? k - 7 : 1);
    }
    prizes[CDialUI::kReturnPrize].itemId = 4431;
    prizes[CDialUI::kReturnPrize].count = 1;

    CDialUI* dial = CDialUI::GetInstance();
    ASSERT_TRUE(dial->Init());
    dial->Start(4434, prizes, CDialUI::kNoSlot);
    UI::GUIEvent spin = windowstest::GuiNotice(gui->GetElementById(CDialUI::kSpinButton, true), UI::Clicked);
    dial->OnEvent(&spin);
    ASSERT_TRUE(dial->PutItem(11, CDialUI::kNoSlot));
    // At full speed, a turn in: slot 11 is lit while the ring runs on.
    for (int32_t step = 0; step < 116; ++step) dial->UpdatePerStep();
    ASSERT_TRUE(dial->IsRunning());
    ASSERT_EQ(dial->GetHighlight(), 11);
    // Into the test window's 480 x 320 corner of the screen.
    dial->GetFrame()->SetPosition(120.0f, 16.0f);
    dial->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/dial_mid_spin.png", Frame(), 8));
}

}  // namespace
