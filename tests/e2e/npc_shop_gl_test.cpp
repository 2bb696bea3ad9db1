// The merchant's shop as a player meets it: a click on the merchant opens his talk; a click on
// its Sell line opens the shop beside the bags; a right click on a good buys it, charged and told
// once the server grants it (a first grant naming no good of the shop charges nothing); the good
// is sold back through the bags after OK in the box. The peer's records of the requests match
// byte for byte, and the talk and the shop page match their pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/item_scenario.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_scenario.h"
#include "peer/request_recorder.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/message_box_ui.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::kNpcDataRequest;
using e2e::kTalkNpc;
using e2e::NpcDataRequest;
using e2e::OfTypes;
using e2e::PartOf;
using e2e::Put32;
using e2e::Request;
using e2e::TalkRequest;
using peer::ItemScenario;
using peer::NpcQuestScenario;

constexpr uint16_t kNpcSell = 10063;
constexpr uint16_t kSell = 10051;
// The sword is the second good of the first page, priced 120 money; the bags' first free slot
// takes it, and selling pays a fifth of its price.
constexpr int32_t kSwordIndex = 1;
constexpr int32_t kSwordPrice = 120;
constexpr int32_t kBoughtSlot = 5;
constexpr int32_t kSwordSale = 20;

class NpcShopTest : public e2e::ClientFixture {};

TEST_F(NpcShopTest, TheMerchantsShopSellsAGoodAndBuysItBack) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldBesideTheMerchant());
    const int32_t money = MainPlayer->money;
    ASSERT_EQ(IdAt(kBoughtSlot), -1);

    // A click on the merchant: his words, his services, and the quests he offers and takes back,
    // which his data bring after the talk opened.
    auto* merchant = static_cast<CNPC*>(Object(peer::LoginSequence::kNpcId));
    ClickObject(merchant);
    NPCTalkUI* talk = NPCTalkUI::Find();
    ASSERT_TRUE(WaitUntil("the talk and the goods", [&] {
        return talk->IsShown() && NpcQuests()->DataRequests() == 1 && merchant->goods.size() == 1;
    }));
    Frames(5);
    const auto quest = [](int32_t id) { return "quest " + std::to_string(id); };
    std::vector<std::string> lines;
    for (const NpcTalkOption& option : talk->GetOptions())
        lines.push_back(option.questId < 0 ? option.textKey : quest(option.questId));
    EXPECT_EQ(lines, (std::vector<std::string>{"Sell", "MasterInvite", "Storage",
                                               quest(NpcQuestScenario::kSmithQuest),
                                               quest(NpcQuestScenario::kEntryQuest)}));
    EXPECT_EQ(talk->GetGreeting(), TextTable::Instance()->GetNPCDescription(NpcQuestScenario::kGreetingKey));
    EXPECT_TRUE(
        testsupport::MatchesGolden("e2e/golden/npc_talk.png", PartOf(Capture(), {talk->GetFrame()}), 8));

    // Sell: the shop where the talk was, the bags beside it.
    Click(ById(NPCTalkUI::kFirstLine));
    NPCTradeUI* shop = NPCTradeUI::Find();
    ASSERT_TRUE(WaitUntil("the shop open", [&] { return shop->IsShown(); }));
    EXPECT_FALSE(talk->IsShown());
    EXPECT_TRUE(ItemBagsUI::Find()->IsShown());
    auto* tabs = dynamic_cast<UI::GUITabBar*>(ById(NPCTradeUI::kTabBar));
    ASSERT_NE(tabs, nullptr);
    Hover(tabs->GetTabButton(NPCTradeUI::kPages - 1));
    Frames(3);
    EXPECT_TRUE(
        testsupport::MatchesGolden("e2e/golden/npc_shop.png", PartOf(Capture(), {shop->GetFrame()}), 8));

    // A right click on the sword: granted after a grant naming no good, charged once.
    RightClick(ById(NPCTradeUI::kFirstCell + kSwordIndex));
    ASSERT_TRUE(WaitUntil("the sword bought", [&] { return IdAt(kBoughtSlot) == ItemScenario::kSword; }));
    Frames(3);
    EXPECT_EQ(NpcQuests()->Shop().ForeignGrants(), 1);
    EXPECT_EQ(NpcQuests()->Shop().Purchases(), 1);
    EXPECT_EQ(MainPlayer->money, money - kSwordPrice);
    TextTable* texts = TextTable::Instance();
    const ItemRecord* sword = BagItem(kBoughtSlot);
    std::wstring notice = std::wstring(texts->GetMessage("BuyFormNPC")) + L"[";
    if (const BaseColorEntry* level = ItemViewUI::Find()->GetBaseColor(sword->level))
        notice += level->BaseName + L" ";
    notice += std::wstring(texts->GetEquipName(sword->base->nameKey.c_str())) + L"]*1\uFF0C" +
              texts->GetMessage("Consume") + L" 120 " + texts->GetMessage("Money");
    EXPECT_TRUE(e2e::NoticeShows(notice.c_str()));

    // Sold back: a right click on it in the bags asks first; OK sells it.
    RightClick(ById(ItemBagsUI::kFirstBagSlot + kBoughtSlot));
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(box->IsShown());
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the sword sold", [&] { return IdAt(kBoughtSlot) == -1; }));
    EXPECT_EQ(NpcQuests()->Shop().Sales(), 1);
    EXPECT_EQ(MainPlayer->money, money - kSwordPrice + kSwordSale);

    const Bytes talkRequest = TalkRequest(peer::LoginSequence::kNpcId);
    const Bytes data = NpcDataRequest(peer::LoginSequence::kNpcId);
    Bytes purchase = Request(kNpcSell, 24);
    Put32(purchase, 4, peer::LoginSequence::kNpcId);
    Put32(purchase, 8, 0);
    Put32(purchase, 12, kSwordIndex);
    Put32(purchase, 16, 1);
    Put32(purchase, 20, ItemScenario::kSword);
    Bytes sale = Request(kSell, 8);
    sale[4] = 0;
    sale[6] = kBoughtSlot;
    EXPECT_EQ(OfTypes(Records(), {kTalkNpc, kNpcDataRequest, kNpcSell, kSell}),
              (std::vector<std::string>{GameLine(talkRequest), GameLine(data), GameLine(purchase),
                                        GameLine(sale)}));
}

}  // namespace
