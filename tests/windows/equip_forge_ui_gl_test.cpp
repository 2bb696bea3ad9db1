// The forge as the player sees it with a sword and an upgrade stone in it: both icons in their
// slots, the success rate and the cost under the divider, drawn through the engine on the
// OpenGL device.
#include <memory>

#include "data/item_manager.h"
#include "data/item_record.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/equip_forge_ui.h"
#include "world/player.h"

namespace {

class EquipForgeScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        ItemManager::Instance()->Load();
        player = std::make_unique<CPlayer>();
        player->SetBagCount(CPlayer::kBagCount);
        MainPlayer = player.get();
        forge = EquipForgeUI::GetInstance();
        ASSERT_TRUE(forge->Init());
    }
    void TearDown() override {
        EquipForgeUI::DestroyInstance();
        MainPlayer = nullptr;
        player.reset();
        ItemManager::Release();
        windowstest::ContentScreenGl::TearDown();
    }
    ItemRecord* Bagged(int32_t slot, int32_t id) {
        ItemRecord record;
        CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, 1, &record);
        player->PutBagItem(0, slot, &record);
        return player->GetBagItem(0, slot);
    }

    std::unique_ptr<CPlayer> player;
    EquipForgeUI* forge = nullptr;
};

TEST_F(EquipForgeScreenGl, TheForgeShowsItsRateAndCost) {
    forge->Show(true);
    forge->PutEquip(Bagged(0, 1001), 0, 0);
    forge->PutMaterial(Bagged(1, 5001), 0, 1);
    // Into the test window's 480 x 320 corner of the screen.
    UI::IGUIElement* window = gui->GetElementById(EquipForgeUI::kWindow, false);
    window->SetPosition(80.0f, 2.0f);
    window->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/equip_forge_rate_and_cost.png", Frame()));
}

}  // namespace
