/*
 * Drives the item mall through its real window: layouts are loaded, catalogue pages are handed to
 * the mall, and element notices stand in for the player's mouse. The results are read back from
 * cell texts, icons and ticks, the tooltip, and the records in the fake client. The mall finds its
 * elements by id, computed from a page and an index, and the tests use the same arithmetic. The
 * base layouts and the tooltip have to be set up before the mall.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/web_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "ui/gui_check_box.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"
#include "windows/mall_goods.h"
#include "windows/possessions_fixture.h"
#include "windows/window_test_support.h"

namespace {

using namespace possessionstest;

std::wstring Description(const char* key) { return TextTable::Instance()->GetEquipDescription(key); }

// The label comes before the count here, unlike in the shared helper, and the price is in bijou; a
// test that wants money overwrites priceKinds.
MallItemRecord Good(int32_t itemId, uint8_t label, uint8_t count, int32_t bijou, int32_t discount) {
    return worldtest::MallGood(itemId, count, CMall::kBijou, bijou, discount, label);
}

// The mall window on its layout from the content tree, with the item tooltip, over the main
// player's bags and the notice feed.
class MallWindowTest : public PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        g_pNetClient = &net;
        const std::string root = windowstest::UseContentLocalization();
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        // The item tooltip: its window and five texts.
        std::ofstream("ItemTip.xml") << "<ItemTip Type='Window' ID='112000' Rectangle='0,0,200,300'>"
                                        "<Name Type='Text' ID='112001' Rectangle='0,4,200,20'/>"
                                        "<Desc Type='Text' ID='112002' Rectangle='0,20,200,40'/>"
                                        "<Group Type='Text' ID='112003' Rectangle='0,40,200,60'/>"
                                        "<Side Type='Text' ID='112004' Rectangle='0,60,200,80'/>"
                                        "<Attr Type='Text' ID='112005' Rectangle='0,80,200,100'/>"
                                        "</ItemTip>";
        // The stream that wrote the layout was a temporary and is closed by now, so the file is
        // complete when it is loaded.
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI("ItemTip.xml", false));
        ItemViewUI::GetInstance()->Init();
        mall = CMall::GetInstance();
        ASSERT_TRUE(mall->Init());
    }
    // The mall and the tooltip are destroyed before the interface manager that loaded their
    // layouts, and the base fixture goes last.
    void TearDown() override {
        CMall::DestroyInstance();
        ItemViewUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pNetClient = nullptr;
        platform::SetWebPageLauncher({});
        PossessionsTest::TearDown();
    }
    // The catalogue of the shape the server sends: one message per category, in order.
    void Catalogue(const std::vector<std::vector<MallItemRecord>>& pages) {
        // Each message repeats the total number of categories, by which the mall knows the last
        // page and shows the window.
        const auto categories = static_cast<int32_t>(pages.size());
        for (int32_t c = 0; c < categories; ++c) {
            const std::vector<MallItemRecord>& goods = pages[static_cast<size_t>(c)];
            mall->OnItemPage(c, categories, goods.data(), static_cast<int32_t>(goods.size()));
        }
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    static bool Notify(int32_t id, int32_t kind) { return windowstest::NotifyReceiver(id, kind); }
    // Each page has its own block of ids, kPageStride apart, so a cell's id gives back both its
    // page and its index.
    static int32_t CellId(int32_t page, int32_t index) {
        return CMall::kFirstCell + page * CMall::kPageStride + index;
    }
    // The first id picks the kind of line (tag, promotion, price or new price); the page and index
    // pick the cell.
    std::wstring Line(int32_t firstId, int32_t page, int32_t index) const {
        return mall->GetCellLine(firstId, page, index);
    }

    FakeNetClient net;
    CMall* mall = nullptr;
};

// Two categories with two goods each cover the combinations: discounted or not, hot, new or both,
// and priced in bijou or money.
TEST_F(MallWindowTest, TheLastPageFillsTheCellsWithTagsAndPriceLines) {
    EXPECT_FALSE(mall->IsShown()) << "the window starts hidden";
    main->bijou = 345;
    MallItemRecord discounted = Good(kSword, 1, 2, 100, 85);
    discounted.isHot = 1;
    MallItemRecord fresh = Good(kTownScroll, 2, 1, 50, 80);
    fresh.isNew = 1;
    MallItemRecord both = Good(kHealPotion, 2, 5, 10, 100);
    both.isHot = both.isNew = 1;
    MallItemRecord money = Good(kHealPotion, 0, 1, 30, 100);
    money.priceKinds[0] = CMall::kMoney;
    Catalogue({{discounted, money}, {fresh, both}});

    ASSERT_TRUE(mall->IsShown());
    EXPECT_EQ(Element(CMall::kWindow)->GetChildByName("StoneText", true)->text, L"345");
    // A tab takes its text from the label its category's goods carry: 1 for the first page, 2 for
    // the second.
    EXPECT_EQ(mall->GetTabText(0), Description("1"));
    EXPECT_EQ(mall->GetTabText(1), Description("2"));
    EXPECT_EQ(mall->GetTabText(2), L"") << "no third category was sent";

    EXPECT_EQ(mall->GetCellText(0, 0), L"2");
    EXPECT_EQ(mall->GetCellText(0, 1), L"") << "a single good shows no count";
    EXPECT_TRUE(mall->IsCellIconShown(0, 0));
    EXPECT_FALSE(mall->IsCellIconShown(0, 2));

    // Each tag in its own colour, written into the text.
    EXPECT_EQ(Line(CMall::kFirstTag, 0, 0), L"|cffff0000HOT");
    EXPECT_EQ(Line(CMall::kFirstTag, 1, 0), L"|cff00ff00 NEW");
    EXPECT_EQ(Line(CMall::kFirstTag, 1, 1), L"|cffff0000HOT|cff00ff00 NEW");

    EXPECT_EQ(Line(CMall::kFirstPromotion, 0, 0),
              Description("Promotions") + L":8.5" + Description("Discount"));
    // Two units at 100 make the old price 200; at 85 percent each costs 85, so the new price is
    // 170.
    EXPECT_EQ(Line(CMall::kFirstPrice, 0, 0), Description("OldStone") + L" 200");
    EXPECT_EQ(Line(CMall::kFirstNewPrice, 0, 0), Description("NewStone") + L" 170");
    EXPECT_EQ(Line(CMall::kFirstPromotion, 1, 0),
              Description("Promotions") + L":8" + Description("Discount"));
    // The good costs 30 in money, and as the line shows bijou it reads 0.
    EXPECT_EQ(Line(CMall::kFirstPrice, 0, 1), Description("Stone") + L"    0");
    EXPECT_EQ(Line(CMall::kFirstPromotion, 0, 1), L"");
    // Five units at 10 without a discount: a single price line of 50.
    EXPECT_EQ(Line(CMall::kFirstPrice, 1, 1), Description("Stone") + L" 50");

    // A smaller catalogue leaves nothing of the larger one behind.
    Catalogue({{money}});
    // One category with one good replaces two with two. The tab, texts and icons that no longer
    // have a good must be blanked, and cell 0 loses its count because the new good is a single
    // one.
    EXPECT_EQ(mall->GetTabText(1), L"");
    EXPECT_EQ(mall->GetCellText(0, 0), L"");
    EXPECT_FALSE(mall->IsCellIconShown(0, 1));
    for (int32_t first :
         {CMall::kFirstTag, CMall::kFirstPromotion, CMall::kFirstPrice, CMall::kFirstNewPrice})
        EXPECT_EQ(Line(first, 1, 1), L"") << first;
}

TEST_F(MallWindowTest, ATickedCellIsTheOnlyChoiceAndAnEmptyOneUnticks) {
    Catalogue({{Good(kSword, 1, 1, 100, 100), Good(kSword, 1, 1, 90, 100)}, {Good(kSword, 1, 1, 80, 100)}});
    // The first two clicks move the choice between pages. The third hits an empty cell of a page
    // that has goods, the fourth a page for which no category was sent.
    const struct {
        int32_t page, index;
        bool good;
    } clicks[] = {{0, 1, true}, {1, 0, true}, {0, 5, false}, {6, 19, false}};
    int32_t chosenPage = -1;
    int32_t chosenIndex = -1;
    for (const auto& click : clicks) {
        auto* cell = dynamic_cast<UI::GUICheckBox*>(Element(CellId(click.page, click.index)));
        ASSERT_NE(cell, nullptr);
        // The box is turned before the notice goes out, as a real click would do, so the mall has
        // a tick to take back on an empty cell.
        cell->SetChecked(true);
        EXPECT_TRUE(Notify(CellId(click.page, click.index), UI::CheckChanged));
        // The expected choice moves only on a good, so after both empty clicks it is still page 1,
        // index 0.
        if (click.good) {
            chosenPage = click.page;
            chosenIndex = click.index;
        }
        EXPECT_EQ(mall->GetSelectedPage(), chosenPage) << click.page << "," << click.index;
        EXPECT_EQ(mall->GetSelectedIndex(), chosenIndex) << click.page << "," << click.index;
        // All pages are counted, not just the clicked one, since a tick left on another page would
        // be out of sight.
        int32_t ticked = 0;
        for (int32_t p = 0; p < CMall::kCategories; ++p)
            for (int32_t i = 0; i < CMall::kPageCells; ++i) ticked += mall->IsCellTicked(p, i) ? 1 : 0;
        EXPECT_EQ(ticked, 1) << "the choice alone stays ticked";
        EXPECT_TRUE(mall->IsCellTicked(chosenPage, chosenIndex));
    }
}

TEST_F(MallWindowTest, TheButtonsBuyTheChoiceAndOpenThePaymentPage) {
    Catalogue({{Good(kSword, 1, 1, 100, 85)}});
    // Exactly the price of one unit at 85 percent, so the balance cannot be what stops the first
    // attempt.
    main->bijou = 85;
    // The notice counts as handled even though no purchase follows.
    EXPECT_TRUE(Notify(CMall::kBuyButton, UI::Clicked)) << "without a choice nothing is bought";
    EXPECT_TRUE(net.sent.empty());
    // The box is not turned here: the notice alone is enough to make the choice.
    Notify(CellId(0, 0), UI::CheckChanged);
    EXPECT_TRUE(Notify(CMall::kBuyButton, UI::Clicked));
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0][2] | net.sent[0][3] << 8, 10147);

    std::vector<std::string> opened;
    // The launcher records the address instead of opening a browser; TearDown removes it again.
    platform::SetWebPageLauncher([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    std::ofstream("config.ini") << "[SERVER]\nPAYMENT=https://pay.example\n";
    EXPECT_TRUE(Notify(CMall::kPayButton, UI::Clicked));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://pay.example/pay.php?t=", 0), 0u);
}

TEST_F(MallWindowTest, HoveringAGoodExplainsItAndOtherElementsAreLeftAlone) {
    Catalogue({{Good(kSword, 1, 1, 100, 85)}});
    ItemViewUI* tooltip = ItemViewUI::Find();
    // The mall takes the notice of an empty cell, but the tooltip stays hidden because there is no
    // good to explain.
    EXPECT_TRUE(Notify(CellId(0, 1), UI::Hovered)) << "an empty cell is the mall's all the same";
    EXPECT_FALSE(tooltip->IsShown());
    EXPECT_TRUE(Notify(CellId(0, 0), UI::Hovered));
    EXPECT_TRUE(tooltip->IsShown());
    Notify(CellId(0, 0), UI::Left);
    EXPECT_FALSE(tooltip->IsShown());

    // Notices of elements that are not the mall's, as the game screen offers them around.
    UI::IGUIElement* stranger = g_pGUIManager->GetElementByName("PersonalMessageWin", true);
    ASSERT_NE(stranger, nullptr);
    // The mall answers false, which leaves these notices to other receivers.
    for (int32_t kind : {UI::Hovered, UI::Clicked, UI::CheckChanged}) {
        UI::GUIEvent event = windowstest::GuiNotice(stranger, kind);
        EXPECT_FALSE(mall->OnEvent(&event)) << kind;
    }
}

TEST_F(MallWindowTest, TheBarOpensTheWindowOnceTheCatalogueCameAndAMovedWindowComesBack) {
    // With no catalogue yet, the first toggle sends the request, an 8-byte record of type 10145,
    // and the window stays hidden until the last page comes.
    mall->Toggle();
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], (std::vector<unsigned char>{8, 0, 10145 & 0xFF, 10145 >> 8, 0, 0, 0, 0}));
    EXPECT_FALSE(mall->IsShown());
    Catalogue({{Good(kSword, 1, 1, 100, 100)}});
    ASSERT_TRUE(mall->IsShown());
    mall->Toggle();
    EXPECT_FALSE(mall->IsShown());
    // Changed while the window is hidden, so the new figure can only show if opening reads it
    // again.
    main->bijou = 12;
    mall->Toggle();
    EXPECT_TRUE(mall->IsShown());
    EXPECT_EQ(mall->GetBalanceText(), L"12") << "the balance is read as the window opens";
    EXPECT_EQ(net.sent.size(), 1u) << "the catalogue is asked for once";

    UI::IGUIElement* window = mall->GetFrame();
    // Partly off the left edge and low enough to hang over the bottom. The mall corrects the
    // position when it gets the moved notice, which the test has to send itself.
    window->SetPosition(-60.0f, 700.0f);
    Notify(CMall::kWindow, UI::WindowMoved);
    const UI::GUIRect rect = window->GetAbsoluteRect();
    EXPECT_EQ(rect.left, 0.0f);
    EXPECT_LE(rect.bottom, g_pGUIManager->GetRect().bottom);
}

}  // namespace
