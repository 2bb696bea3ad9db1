// The smith's warehouse and his scripted function as a player meets them: beside the smith the
// warehouse and the bags stand open (as the talk window's Storage option opens them); a potion
// dragged from the bags onto the third warehouse slot is stored, and 100 money go in through the
// money pad's keys. The function dialog's first request (the talk's scripted option) brings its
// page, whose copy cut one byte short is dropped; the player ticks the second option, OK asks
// once more, and the second OK sends the path of choices. The peer's records match the requests
// byte for byte, and the warehouse and the dialog look as their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/request_recorder.h"
#include "peer/storage_fun_scenario.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/igui_manager.h"
#include "windows/items/counter_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::CentreOf;
using e2e::OfTypes;
using e2e::PartOf;
using e2e::Point;
using e2e::Put16;
using e2e::Put32;
using e2e::Request;

constexpr uint16_t kStorageItem = 10050;
constexpr uint16_t kNpcFun = 10059;
constexpr int32_t kPotionSlot = 0;
constexpr int32_t kStoredSlot = 2;
// The talk window's scripted option the dialog starts from.
constexpr int32_t kScriptedOption = 4;

Bytes StorageRequest(int16_t storageSlot, int16_t bag, int16_t slot, int32_t money, uint8_t into) {
    Bytes m = Request(kStorageItem, 20);
    Put16(m, 4, storageSlot);
    Put16(m, 6, bag);
    Put16(m, 8, slot);
    Put32(m, 12, static_cast<uint32_t>(money));
    m[16] = into;
    return m;
}

Bytes FunctionRequest(const std::vector<int32_t>& values) {
    Bytes m = Request(kNpcFun, 92);
    for (size_t at = 4; at < 92; at += 4) Put32(m, at, 0xFFFFFFFFu);
    Put32(m, 4, peer::LoginSequence::kNpcId);
    Put32(m, 8, peer::StorageFunScenario::kFunction);
    for (size_t i = 0; i < values.size(); ++i) Put32(m, 12 + 4 * i, static_cast<uint32_t>(values[i]));
    return m;
}

class WarehouseTest : public e2e::ClientFixture {};

TEST_F(WarehouseTest, TheWarehouseTakesAPotionAndMoneyAndTheFunctionDialogSendsItsChoices) {
    ASSERT_NO_FATAL_FAILURE(ReachTheSmithsWarehouse());
    StorageUI* storage = StorageUI::Find();
    ItemBagsUI* bags = ItemBagsUI::Find();
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(bags, nullptr);
    const int32_t potions = MainPlayer->GetBagItem(0, kPotionSlot)->count;
    const int32_t money = MainPlayer->money;
    // The smith's talk offers his warehouse, which opens beside the bags.
    const std::vector<NpcTalkOption>& options = NPCTalkUI::Find()->GetOptions();
    const auto warehouse = std::find_if(options.begin(), options.end(), [](const NpcTalkOption& option) {
        return option.kind == NPC_FUNCTION_STORAGE;
    });
    ASSERT_NE(warehouse, options.end());
    Click(ById(NPCTalkUI::kFirstLine + static_cast<int32_t>(warehouse - options.begin())));
    ASSERT_TRUE(storage->IsShown());
    Frames(2);
    ASSERT_TRUE(bags->IsShown());
    ASSERT_TRUE(Shown(ById(StorageUI::kFirstGrid + 39)));

    // The potions dragged onto the warehouse's third slot.
    const Point from = CentreOf(ById(ItemBagsUI::kFirstBagSlot + kPotionSlot));
    const Point to = CentreOf(ById(StorageUI::kFirstGrid + kStoredSlot));
    Drag(from.x, from.y, to.x, to.y);
    ASSERT_TRUE(WaitUntil("the potions stored", [&] {
        const ItemRecord* stored = MainPlayer->storage.GetSlot(kStoredSlot);
        return stored != nullptr && stored->base != nullptr && stored->count == potions;
    }));
    const ItemRecord* left = MainPlayer->GetBagItem(0, kPotionSlot);
    EXPECT_TRUE(left == nullptr || left->base == nullptr);

    // 100 money through the pad: 1, 00, OK.
    Click(ById(StorageUI::kSaveButton));
    ASSERT_TRUE(Shown(ById(CounterUI::kWindowId)));
    Click(ById(CounterUI::kFirstDigit + 1));
    Click(ById(CounterUI::kFirstDigit + 10));
    EXPECT_EQ(ById(CounterUI::kValueText)->GetText(), L"100");
    Click(ById(CounterUI::kOkButton));
    ASSERT_TRUE(WaitUntil("the money stored", [] { return MainPlayer->storage.money == 100; }));
    EXPECT_EQ(MainPlayer->money, money - 100);
    EXPECT_EQ(ById(StorageUI::kMoneyText)->GetText(), L"100");
    Frames(2);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/storage_window.png",
                                           PartOf(Capture(), {ById(StorageUI::kWindow)}), 8));
    EXPECT_EQ(StorageFun()->StorageMoves(), 2);
    EXPECT_EQ(OfTypes(Records(), {kStorageItem}),
              (std::vector<std::string>{GameLine(StorageRequest(kStoredSlot, 0, kPotionSlot, 0, 1)),
                                        GameLine(StorageRequest(-1, -1, -1, 100, 1))}));
    storage->Show(false);
    bags->Show(false);

    // The talk window's scripted option starts the dialog; the page shows the two options of the
    // whole page, not the one of the short copy.
    CNpcFun* dialog = CNpcFun::Find();
    ASSERT_NE(dialog, nullptr);
    dialog->ClearChoices();
    dialog->AddChoice(kScriptedOption);
    dialog->SendRequest(peer::StorageFunScenario::kFunction,
                        static_cast<int32_t>(peer::LoginSequence::kNpcId));
    ASSERT_TRUE(WaitUntil("the function page", [&] { return Shown(Element("FirstWin")); }));
    ASSERT_EQ(dialog->GetOptions().size(), 2u);
    EXPECT_TRUE(Shown(ById(CNpcFun::kFirstOptionBox + 1)));
    EXPECT_FALSE(Shown(ById(CNpcFun::kFirstOptionBox + 2)));

    Click(ById(CNpcFun::kFirstOptionBox + 1));
    EXPECT_EQ(dialog->GetCurrentOption(), 1);
    Click(ById(CNpcFun::kOkButton));
    Frames(2);
    EXPECT_EQ(StorageFun()->FinishedDialogs(), 0) << "the first OK asks again";
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/npc_function_dialog.png",
                                           PartOf(Capture(), {Element("FirstWin")}), 8));
    Click(ById(CNpcFun::kOkButton));
    ASSERT_TRUE(WaitUntil("the dialog done", [&] { return StorageFun()->FinishedDialogs() == 1; }));
    EXPECT_FALSE(Shown(Element("FirstWin")));
    EXPECT_EQ(OfTypes(Records(), {kNpcFun}),
              (std::vector<std::string>{GameLine(FunctionRequest({kScriptedOption})),
                                        GameLine(FunctionRequest({kScriptedOption, 9}))}));
    EXPECT_EQ(PeerLog().find("bad request"), std::string::npos) << PeerLog();
}

}  // namespace
