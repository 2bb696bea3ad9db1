// A page of the item mall with a discounted good, tags and a good priced in money only, the first
// good chosen by a click, on the content's layout, icons and atlas, drawn through the engine on the
// OpenGL device.
#include <cstring>

#include "data/item_manager.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/mall.h"
#include "windows/mall_goods.h"
#include "world/player.h"

namespace {

MallItemRecord Good(int32_t itemId, uint8_t count, uint8_t kind, int32_t price, int32_t discount) {
    return worldtest::MallGood(itemId, count, kind, price, discount, 1);
}

class MallWindowGl : public windowstest::ContentScreenGl {
protected:
    MallWindowGl() {
        // The whole window, 560 x 420, with a margin.
        windowWidth = 600;
        windowHeight = 460;
    }
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        ItemManager::Instance()->Load();
    }
    void TearDown() override {
        CMall::DestroyInstance();
        MainPlayer = nullptr;
        ItemManager::Release();
        windowstest::ContentScreenGl::TearDown();
    }
};

TEST_F(MallWindowGl, APageWithADiscountedGoodAndTags) {
    CPlayer own;
    own.bijou = 1280;
    MainPlayer = &own;
    CMall* mall = CMall::GetInstance();
    ASSERT_TRUE(mall->Init());

    MallItemRecord sword = Good(1001, 1, CMall::kBijou, 100, 85);
    sword.isHot = 1;
    MallItemRecord scrolls = Good(4101, 5, CMall::kBijou, 12, 100);
    scrolls.isNew = 1;
    MallItemRecord potions = Good(4001, 20, CMall::kMoney, 30, 100);
    const MallItemRecord page[] = {sword, scrolls, potions};
    mall->OnItemPage(0, 1, page, 3);
    ASSERT_TRUE(mall->IsShown());
    mall->GetFrame()->SetPosition(20.0f, 20.0f);
    // The player's click reaches the cell through the tab page, the list and its row.
    ClickElement("Good0_2");
    ClickElement("Good0_0");
    EXPECT_EQ(mall->GetSelectedPage(), 0);
    EXPECT_EQ(mall->GetSelectedIndex(), 0);
    mall->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/mall_page.png", Frame(), 8));
}

}  // namespace
