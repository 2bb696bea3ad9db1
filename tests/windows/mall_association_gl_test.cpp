// The guild window's mall page of the content's layout and atlas, drawn through the engine on the
// OpenGL device: five guild goods in two rows of cells, one of them chosen, and the balance.

#include <cstring>
#include <vector>

#include "data/item_manager.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_tab_bar.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/mall.h"
#include "windows/mall_goods.h"
#include "windows/social/consortia_ui.h"
#include "world/player.h"

namespace {

// Each good costs 20 bijou a unit without discount; the tests vary just the item, count and tags.
MallItemRecord Good(int32_t itemId, uint8_t count, uint8_t isHot, uint8_t isNew) {
    return worldtest::MallGood(itemId, count, CMall::kBijou, 20, CMall::kNoDiscount, 0, isHot, isNew);
}

class MallAssociationGl : public windowstest::ContentScreenGl {
protected:
    // The size is set ahead of the base SetUp, so that it is in place while the base builds the
    // screen.
    void SetUp() override {
        windowWidth = 640;
        windowHeight = 512;
        windowstest::ContentScreenGl::SetUp();
        // A failed assertion in the base returns from the base alone, so it has to be checked
        // here.
        if (HasFatalFailure()) return;
        ItemManager::Instance()->Load();
        player.SetName("Hero");
        player.bijou = 1234;
        MainPlayer = &player;
        window = CConsortiaUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->GetFrame()->SetPosition(16, 16);
        window->Show(true);
        mall = CMall::GetInstance();
        ASSERT_TRUE(mall->Init());
    }
    // The mall goes before the guild window that shows its page, and MainPlayer is cleared before
    // the fixture's player is destroyed.
    void TearDown() override {
        CMall::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        ItemManager::Release();
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }

    CPlayer player;
    CConsortiaUI* window = nullptr;
    CMall* mall = nullptr;
};

TEST_F(MallAssociationGl, FiveGoodsInTwoRowsWithTheChosenOneTicked) {
    const std::vector<MallItemRecord> goods = {Good(4101, 5, 1, 1), Good(1001, 1, 0, 0), Good(4001, 20, 0, 1),
                                               Good(5001, 10, 1, 0), Good(8001, 1, 0, 0)};
    // Category 0 of 1 is both the first and the last page, so the cells are made at once.
    mall->OnAssociationPage(0, 1, goods.data(), static_cast<int32_t>(goods.size()));
    mall->RefreshBalance();
    auto* tabs = dynamic_cast<UI::GUITabBar*>(window->GetFrame()->GetChildByName("ConTabBar", true));
    ASSERT_NE(tabs, nullptr);
    tabs->SetActiveTab(3);
    // Index 2 is the third cell of the first row: item 4001, 20 units, tagged new but not hot.
    mall->SelectAssociationCell(2);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/guild_mall.png", Frame(), 8));
}

}  // namespace
