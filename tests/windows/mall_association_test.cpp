// The guild window's mall page on the content's layouts: its cells made four to a row when the
// guild goods arrive, the ticks, the one request and a purchase.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "windows/items/mall.h"
#include "windows/login_stage_screen.h"
#include "windows/mall_goods.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/consortia_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int32_t kSword = 1001;       // never stacks
constexpr int32_t kTownScroll = 4101;  // a consumable stacking to 20

MallItemRecord Good(int32_t itemId, uint8_t count, uint8_t kind, int32_t price, uint8_t isHot = 0,
                    uint8_t isNew = 0) {
    return worldtest::MallGood(itemId, count, kind, price, CMall::kNoDiscount, 0, isHot, isNew);
}

// Counts the element itself and its whole subtree, so a leaf gives 1. The loop ends at the first
// null child.
size_t CountElements(const UI::IGUIElement* element) {
    size_t count = 1;
    for (size_t i = 0; const UI::IGUIElement* child = element->GetChild(i); ++i)
        count += CountElements(child);
    return count;
}

// The guild window and the mall on the login stage's screen, for a main player with empty bags.
class MallAssociationTest : public ::testing::Test {
protected:
    // The screen comes first because the windows load their layouts through it. The notice feed is
    // there to catch the refusal lines, and the fake client to record what the mall sends.
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        if (HasFatalFailure()) return;
        ItemManager::Instance()->Load();
        worldtest::MakeNoticeFeed();
        player.SetName("Hero");
        player.SetBagCount(CPlayer::kBagCount);
        MainPlayer = &player;
        g_pNetClient = &net;
        // The guild window is set up before the mall's page, which is looked up under its element
        // 390100 just below.
        ASSERT_TRUE(CConsortiaUI::GetInstance()->Init());
        mall = CMall::GetInstance();
        ASSERT_TRUE(mall->InitAssociationPage());
        page = g_pGUIManager->GetElementById(390100, false)->GetChildByName("AssociationMall", true);
        list = dynamic_cast<UI::GUIListBox*>(page->GetChildByName("ListBox", true));
        ASSERT_NE(list, nullptr);
    }
    // The mall and the guild window go while the GUI still stands; the screen closes last. The
    // globals are cleared because they point at members of this fixture.
    void TearDown() override {
        CMall::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        ItemManager::Release();
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        screen.Close();
    }

    void Page(int32_t category, int32_t categories, const std::vector<MallItemRecord>& goods) {
        mall->OnAssociationPage(category, categories, goods.data(), static_cast<int32_t>(goods.size()));
    }
    // Null for an index past the last cell, and also when the cell's element has been destroyed,
    // since the handle then gives null.
    UI::GUICheckBox* Cell(size_t index) const {
        return index < mall->GetMarketCells().size() ? mall->GetMarketCells()[index].box.Get() : nullptr;
    }
    // The player ticks the cell: the box turns over and tells its receiver.
    void Tick(size_t index) {
        UI::GUICheckBox* box = Cell(index);
        ASSERT_NE(box, nullptr) << index;
        box->SetChecked(true);
        UI::GUIEvent event = windowstest::GuiNotice(box, UI::CheckChanged);
        // The receiver has to take the notice even for an empty cell, whose tick it then undoes.
        EXPECT_TRUE(box->eventReceiver->OnEvent(&event));
    }
    std::vector<bool> Ticks() const {
        std::vector<bool> ticks;
        for (const CMall::MarketCell& cell : mall->GetMarketCells())
            ticks.push_back(cell.box.Get()->IsChecked());
        return ticks;
    }
    // The type is in bytes 2 and 3, low byte first: 0xA2, 0x27 reads as 0x27A2, which is 10146.
    // Records under four bytes have no type and are passed over.
    std::vector<Bytes> SentOfType(uint16_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& record : net.sent)
            if (record.size() >= 4 && (record[2] | record[3] << 8) == type) found.push_back(record);
        return found;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    CMall* mall = nullptr;
    UI::IGUIElement* page = nullptr;
    UI::GUIListBox* list = nullptr;
};

// Five goods at four to a row need two rows, so eight cells exist and the last three stay empty.
// Their ids run on from 300100 in cell order, across the rows.
TEST_F(MallAssociationTest, FiveGoodsMakeTwoRowsWhoseEmptyCellsUntickAgain) {
    const MallItemRecord sword = Good(kSword, 1, CMall::kBijou, 30);
    Page(0, 1,
         {Good(kTownScroll, 5, CMall::kBijou, 10, 1, 1), sword, Good(kTownScroll, 1, CMall::kMoney, 10, 0, 1),
          sword, Good(kSword, 2, CMall::kBijou, 30, 1, 0)});
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(mall->GetMarketCells().size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Cell(i)->GetID(), 300100 + static_cast<int32_t>(i));

    const std::wstring price =
        std::wstring(TextTable::Instance()->GetEquipDescription("Prestige")) + L"    0";
    // A count of 1 is left blank, while 5 and 2 are shown. When both tags are set, HOT comes
    // before NEW.
    const struct {
        std::wstring count, tags;
    } shown[] = {{L"5", L"|cffff0000HOT|cff00ff00 NEW"},
                 {L"", L""},
                 {L"", L"|cff00ff00 NEW"},
                 {L"", L""},
                 {L"2", L"|cffff0000HOT"}};
    for (size_t i = 0; i < std::size(shown); ++i) {
        const CMall::MarketCell& cell = mall->GetMarketCells()[i];
        EXPECT_EQ(cell.box.Get()->GetText(), shown[i].count) << i;
        EXPECT_EQ(cell.tags.Get()->GetText(), shown[i].tags) << i;
        EXPECT_EQ(cell.price.Get()->GetText(), price) << "a guild good always reads 0: " << i;
        EXPECT_TRUE(cell.box.Get()->GetChild(0)->visible) << "the icon of good " << i;
    }
    // The padding cells are real elements with a blank price and a hidden icon, so they can still
    // be ticked.
    for (size_t i = 5; i < 8; ++i) {
        EXPECT_EQ(mall->GetMarketCells()[i].price.Get()->GetText(), L"") << i;
        EXPECT_FALSE(Cell(i)->GetChild(0)->visible) << i;
    }

    // Choosing good 4 must untick good 1, as there is one choice for the whole list.
    Tick(1);
    EXPECT_EQ(mall->GetAssociationSelected(), 1);
    Tick(4);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, false, true, false, false, false}));
    // A tick on an empty cell is taken back, and good 4 keeps both its tick and the selection.
    for (size_t empty = 5; empty < 8; ++empty) {
        Tick(empty);
        EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, false, true, false, false, false}))
            << empty;
        EXPECT_EQ(mall->GetAssociationSelected(), 4);
    }
}

// Covers how pages are gathered into one list, which pages are refused, and that a new list
// replaces the old rows instead of adding to them.
TEST_F(MallAssociationTest, PagesCountInOrderAndASecondListMakesNewCellsOnly) {
    const MallItemRecord sword = Good(kSword, 1, CMall::kBijou, 30);
    Page(0, 2, {sword, sword, sword});
    EXPECT_EQ(list->GetItemCount(), 0) << "the cells wait for the last page";
    // Only category 0 has come so far, so category 1 is next. The 17 goods therefore arrive under
    // the category whose turn it is, while the other three pages do not.
    const struct {
        const char* what;
        int32_t category, count;
    } hostile[] = {{"an eighth category", 7, 1},
                   {"17 goods", 1, 17},
                   {"a page out of order", 3, 1},
                   {"a skipped page", 2, 1}};
    for (const auto& bad : hostile) {
        const std::vector<MallItemRecord> goods(static_cast<size_t>(bad.count), sword);
        mall->OnAssociationPage(bad.category, 8, goods.data(), bad.count);
        EXPECT_EQ(mall->GetAssociationGoods().size(), 3u) << bad.what;
    }
    // The refused pages did not disturb the sequence: category 1 is still accepted as the last of
    // two, and 3 + 2 goods make two rows.
    Page(1, 2, {sword, sword});
    ASSERT_EQ(list->GetItemCount(), 2);
    Tick(4);
    const size_t listElements = CountElements(list);
    const size_t rowElements = CountElements(list->GetItem(0));
    // A copy of the cell, held across the next list, shows whether its element was really
    // destroyed: its handle must turn null.
    const CMall::MarketCell first = mall->GetMarketCells()[0];

    // Nine goods round up to three rows, which is 12 cells.
    Page(0, 1, {sword, sword, sword, sword, sword, sword, sword, sword, sword});
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(mall->GetMarketCells().size(), 12u);
    EXPECT_EQ(first.box.Get(), nullptr) << "the old cells went with their rows";
    EXPECT_EQ(mall->GetAssociationSelected(), -1) << "the new list's good in the old place was never chosen";
    // With r elements in a row, the list grows from base + 2r to base + 3r. Old rows left behind
    // would make it base + 5r.
    EXPECT_EQ(CountElements(list), listElements + rowElements)
        << "one more row of the same elements, the old ones gone";
}

TEST_F(MallAssociationTest, AWholeListTakesAnyNumberOfGoodsAndAFirstPageStartsAnewAfterIt) {
    const MallItemRecord sword = Good(kSword, 1, CMall::kBijou, 30);
    Page(0, 1, {sword, sword});
    Tick(1);
    // The whole list goes in at once, past the limits that pages are held to: 130 goods need 33
    // rows, so 132 cells. The last good is at index 129, and cells 130 and 131 are empty.
    mall->SetAssociationGoods(std::vector<MallItemRecord>(130, sword));
    EXPECT_EQ(list->GetItemCount(), 33);
    ASSERT_EQ(mall->GetMarketCells().size(), 132u);
    EXPECT_EQ(Cell(131)->GetID(), 300100 + 131);
    EXPECT_EQ(mall->GetAssociationSelected(), -1);
    EXPECT_TRUE(Cell(129)->GetChild(0)->visible);
    EXPECT_FALSE(Cell(130)->GetChild(0)->visible);
    // Page 0 drops the 130 goods rather than adding to them, leaving one good in one row.
    Page(0, 1, {sword});
    EXPECT_EQ(mall->GetAssociationGoods().size(), 1u);
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(MallAssociationTest, TheGoodsAreAskedForOnce) {
    mall->RequestAssociationItems();
    mall->RequestAssociationItems();
    // The single record is its length 8 in two bytes, the type 10146 in two, and four zero bytes.
    // The second call must add nothing.
    EXPECT_EQ(SentOfType(10146), (std::vector<Bytes>{{8, 0, 0xA2, 0x27, 0, 0, 0, 0}}));
    EXPECT_TRUE(mall->IsAssociationRequested());
}

// Good 0 costs 5 x 10 = 50 money and good 1 costs 2 x 30 = 60 bijou. Asking and charging are
// separate steps: the request changes no balance, and the answer does.
TEST_F(MallAssociationTest, ABuyAsksOnceTheMoneySufficesAndTheAnswerCharges) {
    Page(0, 1, {Good(kTownScroll, 5, CMall::kMoney, 10), Good(kSword, 2, CMall::kBijou, 30)});
    EXPECT_FALSE(mall->BuyAssociationGood()) << "nothing chosen";
    Tick(1);
    // One bijou short of 60. The button's notice is still taken, but a line in the feed replaces
    // the request.
    player.bijou = 59;
    EXPECT_TRUE(windowstest::NotifyReceiver(290003));
    EXPECT_TRUE(SentOfType(10148).empty());
    EXPECT_EQ(worldtest::NoticeLines().back(), TextTable::Instance()->GetMessage("NotEnoughBijou"));

    player.bijou = 60;
    EXPECT_TRUE(windowstest::NotifyReceiver(290003));
    // After the length 20 and the type 10148 come four zero bytes, then three little-endian 32-bit
    // values: the good's index 1, its count 2 and the item id.
    EXPECT_EQ(SentOfType(10148),
              (std::vector<Bytes>{{20, 0, 0xA4, 0x27,          0,           0, 0, 0, 1, 0, 0, 0, 2,
                                   0,  0, 0,    kSword & 0xFF, kSword >> 8, 0, 0}}));
    EXPECT_EQ(player.bijou, 60) << "nothing is charged before the answer";

    // The list has indexes 0 and 1, so 2 is just past its end.
    mall->OnAssociationBought(2);
    EXPECT_EQ(player.bijou, 60) << "an answer naming no good charges nothing";
    mall->OnAssociationBought(1);
    EXPECT_EQ(player.bijou, 0);
    EXPECT_EQ(player.CountItemById(kSword), 2);
    EXPECT_EQ(page->GetChildByName("StoneText", true)->GetText(), L"0");

    player.money = 50;
    // The answer's index decides what is charged. Good 0 was never asked for here, yet its 50
    // money is taken.
    mall->OnAssociationBought(0);
    EXPECT_EQ(player.CountItemById(kTownScroll), 5) << "a consumable comes once with the good's count";
    EXPECT_EQ(player.money, 0);
}

TEST_F(MallAssociationTest, DiscountsAreKeptByKey) {
    // Key 1 comes twice and the later record wins, so three records leave two entries, and key 1
    // holds 70 and 30.
    const AssociationDiscount records[] = {{1, {}, 90, 10}, {2, {}, 80, 20}, {1, {}, 70, 30}};
    mall->SetAssociationDiscounts(records, 3);
    ASSERT_EQ(mall->GetAssociationDiscounts().size(), 2u);
    EXPECT_EQ(mall->GetAssociationDiscounts().at(1).first, 70);
    EXPECT_EQ(mall->GetAssociationDiscounts().at(1).second, 30);
    EXPECT_EQ(mall->GetAssociationDiscounts().at(2).first, 80);
}

}  // namespace
